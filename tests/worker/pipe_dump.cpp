// A stand-in for the search worker: copies every byte of the pipe (descriptor 3) to the file
// "pipe.dump" beside itself, as it arrives, and ends at the pipe's end.
#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int, char** argv) {
  std::string path = argv[0];
  size_t slash = path.rfind('/');
  std::string dump = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/pipe.dump";
  int out = open(dump.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0) return 1;
  char buf[4096];
  for (;;) {
    ssize_t n = read(3, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf + done, size_t(n - done));
      if (w <= 0) return 1;
      done += w;
    }
  }
  close(out);
  return 0;
}
