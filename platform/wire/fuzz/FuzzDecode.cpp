// Any byte string handed to the decoders is refused or decoded, never trusted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ResponseView.h"
#include "Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (auto req = wire::DecodeRequest(in)) {
    // What decodes must encode back to the same bytes.
    if (wire::EncodeRequest(*req) != in) __builtin_trap();
  }
  auto resp = wire::DecodeResponse(in);
  if (resp) {
    auto again = wire::DecodeResponse(wire::EncodeResponse(*resp));
    if (!again) __builtin_trap();
  }
  // The in-place reader takes the same payloads as the decoder and reads the same values
  // (compared as encoded bytes, so that a NaN equals itself).
  auto view = wire::ResponseView::Parse(std::string(in));
  if (static_cast<bool>(view) != resp.has_value()) __builtin_trap();
  if (view && wire::EncodeResponse(view->ToResponse()) != wire::EncodeResponse(*resp)) __builtin_trap();
  return 0;
}
