/*
 * Builds the library of built-in programs by handing one Library to the register function of each
 * room, in the order in which the table lists them. A room that is declared in the header but not
 * listed in the table adds nothing to the library.
 */
#include "Rooms.h"

namespace divoze {

namespace {
// One line per room.
constexpr void (*kRooms[])(Library&) = {
    RegisterCoreRoom, RegisterSystemRoom, RegisterDtbRoom, RegisterVdlRoom, RegisterVbRoom, RegisterTvRoom,
    RegisterTvSqlRoom,
    RegisterUserDatabasesRoom, RegisterDbRoom, RegisterAppRoom,
    RegisterFilesRoom, RegisterNamesRoom,
    RegisterPropertiesRoom, RegisterDictionaryRoom, RegisterSearchRoom, RegisterNewDatabaseRoom,
    RegisterDfnObjRoom, RegisterFormatsRoom, RegisterSqlOptionsRoom, RegisterReachThroughRoom,
    RegisterCurrentObjectRoom, RegisterTextRoom, RegisterInstallRoom, RegisterNumberFormatsRoom,
    RegisterSetupRoom, RegisterLanguagesRoom, RegisterSelectionsRoom, RegisterRelationsRoom,
    RegisterShutdownProgramRoom,
    RegisterTableRoom,
    RegisterInterchangeRoom, RegisterConvertRoom,
    RegisterValidObjRoom, RegisterDlRoom, RegisterDlRunRoom,  // loader programs run before other programs
    RegisterDlChecksRoom,
    RegisterSqRoom, RegisterSqRunRoom,
    RegisterHierarchiesRoom, RegisterHierMntDimRoom, RegisterValueListsRoom, RegisterValueDataRoom,
    RegisterProgramsRoom,
};
}  // namespace

Library BuildLibrary() {
  Library lib;
  // The table's order is the order of registration, so RegisterDlRunRoom has to stay ahead of
  // RegisterProgramsRoom.
  for (auto* reg : kRooms) reg(lib);
  return lib;
}

}  // namespace divoze
