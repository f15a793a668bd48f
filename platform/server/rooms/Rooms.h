#pragma once
// The libraries of built-in programs ("rooms"), each in its own file pair.
#include "Library.h"

namespace divoze {

void RegisterCoreRoom(Library& lib);    // exit, sleep
void RegisterSystemRoom(Library& lib);  // system, sysinfo, sysvar
void RegisterDtbRoom(Library& lib);     // dtb attach/detach/create, update
void RegisterVdlRoom(Library& lib);     // VDL.Director, vdl.MaxFetch, vdl.SaveObj
void RegisterVbRoom(Library& lib);      // vb.Text, vb.GetText
void RegisterTvRoom(Library& lib);      // TV_SETENV, TV_GETENV, TV_VOZIREVA, TV_LTVSHUTDOWN
void RegisterTvSqlRoom(Library& lib);   // TV_SQLCNCT, TV_SQLDISCNCT, VDL.SQLGETDBMS (ODBC)
void RegisterUserDatabasesRoom(Library& lib);  // vdl.DBOp, VDL.DBATTACH, vdl.UserDBList, upd, Obj, ...
void RegisterDbRoom(Library& lib);      // db.GetObj and the definers
void RegisterAppRoom(Library& lib);     // App.Type, App.Browser, lc.msg, lc.message, limit
void RegisterFilesRoom(Library& lib);   // rvu.GetRemFiles, vdl.GetDrives, vdl.setdrives, chdir, filequery
void RegisterNamesRoom(Library& lib);   // exists, isvalue
void RegisterPropertiesRoom(Library& lib);   // vdl.GetProperty, vdl.SetProperty
void RegisterDictionaryRoom(Library& lib);   // vdl.DictCheck, vdl.DictChange
void RegisterSearchRoom(Library& lib);       // sch.Build
void RegisterNewDatabaseRoom(Library& lib);  // dtb(pathname), extlines, VDL.DBGETNAME, vdl.dosqlbld
void RegisterDfnObjRoom(Library& lib);       // VDL.DfnObj
void RegisterCurrentObjectRoom(Library& lib);  // cns, ld, eq, cmp, chgdfn
void RegisterTextRoom(Library& lib);           // inschars
void RegisterInstallRoom(Library& lib);        // VDL.DmInst, vdl.dmUnInst
void RegisterNumberFormatsRoom(Library& lib);  // TV_MsNumFmtCalc, TV_MSNFMTCALCALL, vdl.DelProperty, vdl.NumFmtWarn
void RegisterSetupRoom(Library& lib);          // vdl.DBMntProp, vdl.DBInst, vdl.DBUnInst, VDL.VLDLANGDIM
void RegisterLanguagesRoom(Library& lib);      // vdl.LangMnt
void RegisterSelectionsRoom(Library& lib);     // vdl.SelMnt, TV_SELVALUE, TV_SELLANGSCRIPT
void RegisterRelationsRoom(Library& lib);      // vdl.RelMnt
void RegisterShutdownProgramRoom(Library& lib);  // TV_SYSCLOSEPRG
void RegisterInterchangeRoom(Library& lib);  // JXF.Export, jxf.list, jxf.import, DBObject.list
void RegisterConvertRoom(Library& lib);      // VDL.APPCVT
void RegisterProgramsRoom(Library& lib);     // vdl.Compile, compile, call of stored programs
void RegisterValidObjRoom(Library& lib);  // vdl.ValidObj
void RegisterDlRoom(Library& lib);      // dl.GetSample, dl.genload, DL.GETPROPS
void RegisterDlRunRoom(Library& lib);   // running loader programs: call NAME(...)
void RegisterFormatsRoom(Library& lib);       // vdl.SetFmtFrm
void RegisterSqlOptionsRoom(Library& lib);    // TV_NULL, TV_SQLCAT
void RegisterReachThroughRoom(Library& lib);  // vdl.SQLInst
void RegisterDlChecksRoom(Library& lib);  // dl.testlimit, parse, info(parse, parseable)
void RegisterSqRoom(Library& lib);      // sq.CheckType, sq.Sum, DL.SetMore, SQ.SaveLoader
void RegisterSqRunRoom(Library& lib);   // running relational loader programs: call NAME
void RegisterTableRoom(Library& lib);   // vt.Validate, vt.initialize, vt.FetchDimVals, vt.FetchPageData, VT.Rotate, vt.ChangeData
void RegisterHierarchiesRoom(Library& lib);  // vdl.HierMntMode, vdl.HierSetup, vdl.HierGetInfo, vdl.HierMnt
void RegisterHierMntDimRoom(Library& lib);   // vdl.HierMntDim
void RegisterValueListsRoom(Library& lib);   // VDL.CreateVList, vdl.GetVList, vdl.HierSort, VDL.KillVList
void RegisterValueDataRoom(Library& lib);    // convert, qualified objects read and assigned

// The server's whole library: every room above.
Library BuildLibrary();

}  // namespace divoze
