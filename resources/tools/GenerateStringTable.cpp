// tolvar_strgen TABLE.tsv OUT.cpp: checks the string table and writes it as C++ source.
// A fault in the table stops the build with its line number.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "StringTableFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tolvar_strgen TABLE.tsv OUT.cpp\n";
    return 2;
  }
  const std::string inPath = argv[1];
  const std::string outPath = argv[2];
  std::ifstream in(inPath, std::ios::binary);
  if (!in) {
    std::cerr << inPath << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const strtable::ParseResult table = strtable::ParseStringTable(text.str());
  if (!table.ok()) {
    std::cerr << inPath << ":" << table.errorLine << ": " << table.error << "\n";
    return 1;
  }
  if (table.entries.empty()) {
    std::cerr << inPath << ": the table holds no entry\n";
    return 1;
  }
  // Written beside the target first and renamed, so a failed write leaves no half file.
  const std::string tmpPath = outPath + ".tmp";
  {
    std::ofstream out(tmpPath, std::ios::binary | std::ios::trunc);
    out << strtable::TableSource(table.entries);
    out.close();
    if (!out) {
      std::cerr << tmpPath << ": cannot be written\n";
      std::remove(tmpPath.c_str());
      return 1;
    }
  }
  if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    std::cerr << outPath << ": cannot be written\n";
    std::remove(tmpPath.c_str());
    return 1;
  }
  return 0;
}
