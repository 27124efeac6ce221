#pragma once

// Resource numbers shared by the resource script and the code.
#define IDI_QUARNEL 101
#define IDB_BACKGROUND 102
