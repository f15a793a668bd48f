/*
 * Opens the client library at run time and hands back a table of typed function pointers, so a
 * benchmark reaches the routines through the table. LoadMdRoutines fills every entry or ends the
 * program through Die, so callers use the pointers without testing them. The pointer types come
 * from the declarations in Mdlink.h, and the lookup goes by the plain exported names.
 */
#pragma once
// The client interface's routines as a client binds them: libzwmdlr32.so loaded by its full
// path (from the directory of the programs) and each routine looked up by name.
#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "BenchSupport.h"
#include "Mdlink.h"
#include "StandInRoot.h"

namespace bench {

struct MdRoutines {
  // Closing is left to the holder, as the struct has no destructor; copies share this handle, and
  // after dlclose their pointers must not be called.
  void* library = nullptr;
  decltype(&MdTaskInit) taskInit;
  decltype(&MdTaskDestroy) taskDestroy;
  decltype(&MdOpen) open;
  decltype(&MdClose) close;
  decltype(&MdServerExecute) execute;
  decltype(&MdResponseOutcome) outcome;
  decltype(&MdResponseLog) log;
  decltype(&MdResponseNumData) numData;
  decltype(&MdResponseData) data;
  decltype(&MdDataNumFields) numFields;
  decltype(&MdDataEdgeNumValues) edgeNumValues;
  decltype(&MdDataEdgeValue) edgeValue;
  decltype(&MdDataFieldTypeCurrent) typeCurrent;
  decltype(&MdDataFieldLong) fieldLong;
  decltype(&MdDataFieldDouble) fieldDouble;
  decltype(&MdDataFieldString) fieldString;
  decltype(&MdDataNext) next;
  decltype(&MdFree) free;
};

inline MdRoutines LoadMdRoutines(const char* program) {
  const std::string path = (platform::BinDir() / "libzwmdlr32.so").string();
  MdRoutines md{};
  // RTLD_NOW resolves undefined functions here, so a missing one fails at load and not inside a
  // timed loop.
  md.library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!md.library) Die(program, "cannot load " + path + ": " + ::dlerror());
  auto bind = [&](const char* name, auto& f) {
    // f is deduced as a reference, and dlsym's void* must be cast to the plain pointer type, hence
    // remove_reference_t.
    f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(md.library, name));
    if (!f) Die(program, std::string("missing routine ") + name);
  };
  bind("MdTaskInit", md.taskInit);
  bind("MdTaskDestroy", md.taskDestroy);
  bind("MdOpen", md.open);
  bind("MdClose", md.close);
  bind("MdServerExecute", md.execute);
  bind("MdResponseOutcome", md.outcome);
  bind("MdResponseLog", md.log);
  bind("MdResponseNumData", md.numData);
  bind("MdResponseData", md.data);
  bind("MdDataNumFields", md.numFields);
  bind("MdDataEdgeNumValues", md.edgeNumValues);
  bind("MdDataEdgeValue", md.edgeValue);
  bind("MdDataFieldTypeCurrent", md.typeCurrent);
  bind("MdDataFieldLong", md.fieldLong);
  bind("MdDataFieldDouble", md.fieldDouble);
  bind("MdDataFieldString", md.fieldString);
  bind("MdDataNext", md.next);
  bind("MdFree", md.free);
  return md;
}

}  // namespace bench
