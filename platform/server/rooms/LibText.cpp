// Text functions of the command language:
//   inschars(TEXT INSERT[ N])   TEXT with INSERT put in after its character N (from 0;
//                               the end when N is left out or past the end); arguments
//                               blank- or comma-separated
#include "Interpreter.h"
#include "Rooms.h"
#include "Values.h"

namespace divoze {

namespace {

wire::Value InsChars(Exec&, Args& a) {
  a.Expect(2, 3);
  std::string text = a.Text(0);
  const std::string insert = a.Text(1);
  std::size_t at = text.size();
  if (a.size() == 3) {
    const std::optional<std::int32_t> n = AsLong(a.Value(2));
    if (!n || *n < 0) CannotRun("the place of inschars is a whole number from 0");
    at = std::min<std::size_t>(static_cast<std::size_t>(*n), text.size());
  }
  text.insert(at, insert);
  return Text(std::move(text));
}

}  // namespace

void RegisterTextRoom(Library& lib) { lib.AddProgram("inschars", InsChars); }

}  // namespace divoze
