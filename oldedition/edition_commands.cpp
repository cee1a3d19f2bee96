#include "edition_commands.h"

#include "autoplay.h"
#include "hashbook_builder.h"
#include "pgn_book_tools.h"

const COMMAND_ENTRY old_edition_commands[] = {
    {"autofile", "AutoPlay by File", 0, 0, autofile},
    {"bookpgn", "PGN-Datei->Buch", 1, 0, bookpgn},
    {"pgn2hash", "PGN-Datei->Hash", 1, 0, pgn2hash},
    {"testpgn", "pruefe PGN-Datei", 1, 0, testpgn},
    {nullptr, nullptr, 0, 0, nullptr},
};
