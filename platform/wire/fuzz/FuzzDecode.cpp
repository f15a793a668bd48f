// Any byte string handed to the decoders is refused or decoded, never trusted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (auto req = wire::DecodeRequest(in)) {
    // What decodes must encode back to the same bytes.
    if (wire::EncodeRequest(*req) != in) __builtin_trap();
  }
  if (auto resp = wire::DecodeResponse(in)) {
    auto again = wire::DecodeResponse(wire::EncodeResponse(*resp));
    if (!again) __builtin_trap();
  }
  return 0;
}
