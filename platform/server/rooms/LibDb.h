#pragma once
// The db library: the objects of a database by type, and the programs that define objects,
// their values and data (the demo database is made with them).
