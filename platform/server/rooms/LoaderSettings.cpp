/*
 * One table pairs each property key with the settings member it fills, and reading, writing and
 * showing all loop over it, so the three cover the same keys in the same order.
 */
#include "LoaderSettings.h"

#include "DatabaseContent.h"

namespace divoze {

namespace {

struct Key {
  const char* name;
  // A pointer to member: settings.*value reaches the field in whichever LoaderSettings is at hand.
  std::string LoaderSettings::*value;
};
constexpr Key kKeys[] = {
    {"DLFILE", &LoaderSettings::file},        {"DLERRFILE", &LoaderSettings::logFile},
    {"DLREJECTFILE", &LoaderSettings::rejectFile}, {"DLSTART", &LoaderSettings::start},
    {"DLEND", &LoaderSettings::end},          {"DLUPDATE", &LoaderSettings::saveEvery},
    {"DLERRORCOUNT", &LoaderSettings::errorLimit},
};

}  // namespace

LoaderSettings ReadLoaderSettings(Database& db, std::string_view program) {
  LoaderSettings s;
  for (const Key& k : kKeys)
    if (std::optional<std::string> v = ObjectProperty(db, program, k.name)) s.*k.value = *v;
  return s;
}

void WriteLoaderSettings(Database& db, std::string_view program, const LoaderSettings& settings) {
  for (const Key& k : kKeys) SetObjectProperty(db, program, k.name, settings.*k.value);
}

std::vector<std::pair<std::string, std::string>> ShownLoaderSettings(const LoaderSettings& settings) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Key& k : kKeys) {
    std::string v = settings.*k.value;
    const std::string_view key = k.name;
    // Works on a copy, so the settings keep their -1. An end of "-1" is shown as EOF, while a
    // logFile of "-1" stays "-1".
    if (v == "-1" && (key == "DLEND" || key == "DLUPDATE")) v = "EOF";
    if (v == "-1" && key == "DLERRORCOUNT") v = "Never stop";
    out.emplace_back(k.name, std::move(v));
  }
  return out;
}

}  // namespace divoze
