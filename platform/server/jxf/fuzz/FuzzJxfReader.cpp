// Any bytes handed to the interchange file reader are read or refused with a message,
// never trusted; what it reads, written again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JxfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  divoze::jxf::Contents names;
  const bool listed = !divoze::jxf::Read(in, names, true);
  divoze::jxf::Contents full;
  const bool read = !divoze::jxf::Read(in, full);
  // A file that reads whole also lists, with the same objects.
  if (read && (!listed || names.objects.size() != full.objects.size())) __builtin_trap();
  if (!read) return 0;
  divoze::jxf::Writer w(full.database);
  for (const auto& o : full.objects) w.Add(o);
  divoze::jxf::Contents again;
  if (divoze::jxf::Read(w.Finish(), again) || again.objects != full.objects || again.database != full.database)
    __builtin_trap();
  return 0;
}
