#pragma once
// Disconnecting from the server: every attached database detached (its windows closed,
// updated, closed on the server), every relational connection closed, the server session
// ended, the browser window gone. In the financial-application mode the application is
// told that the browser is done and the program ends.

// Asks "Do you really want to disconnect ?"; on Yes disconnects. True when the user said
// Yes (whatever the disconnection then did).
bool ConfirmDisconnect();
// True = cancelled: a window refused to close (or a database that could not be updated was
// kept), and the session is still open. In the financial-application mode a successful
// disconnection ends the program.
bool Disconnect();
