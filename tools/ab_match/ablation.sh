#!/usr/bin/env bash
# Ablation table: the engine as built against the same engine with one feature off, at fixed
# nodes. Usage: ablation.sh ENGINE GAMES NODES [ROW...]; rows are the test switches of
# MIRKOL_ABLATE (search) and evaluation weights (eval:NAME sets the weight NAME to 0).
# Positive Elo: the feature wins strength.
set -u
engine=$1 games=$2 nodes=$3
shift 3
rows=("$@")
if [ ${#rows[@]} -eq 0 ]; then
  rows=(nullmove nullverify threat razor delta qchecks killers history latemoves lazyeval lazyqs aspiration
        extcheck extrecap extpawn extsingle hashcut
        eval:fwking eval:fwmajm eval:fwminm eval:fwmobl eval:fwpawn eval:fwrook eval:fwcent eval:fwdevp
        eval:fwweak eval:fppssd)
fi
tool="$(dirname "$engine")/ab_match"
printf '| feature off | games | W-L-D (as built) | Elo as built - off | 95%% |\n|---|---|---|---|---|\n'
for row in "${rows[@]}"; do
  if [[ $row == eval:* ]]; then off="init=${row#eval:}\\n0"; else off="env=MIRKOL_ABLATE=$row"; fi
  out=$("$tool" -engine "cmd=$engine name=built" -engine "cmd=$engine name=off $off" -games "$games" \
        -concurrency 4 -nodes "$nodes" | tail -3)
  score=$(echo "$out" | sed -n 's/^Score of built vs off: \([0-9]*\) - \([0-9]*\) - \([0-9]*\).*/\1-\2-\3/p')
  elo=$(echo "$out" | sed -n 's/^Elo difference: \([-0-9.]*\) +\/- \([0-9.]*\).*/\1 | +\/- \2/p')
  fail=$(echo "$out" | sed -n 's/^Failures: built \([0-9]*\), off \([0-9]*\).*/\1 \2/p')
  printf '| %s | %s | %s | %s |%s\n' "$row" "$games" "$score" "$elo" "$([ "$fail" = "0 0" ] || echo " failures $fail")"
done
