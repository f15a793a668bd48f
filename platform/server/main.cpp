// divoze, the Tolvar server.
#include <string>
#include <vector>

#include "ServerProcess.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return divoze::RunDivoze(args);
}
