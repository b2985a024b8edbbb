-- Loads the saved session, prints ZVK's values as Ardour reads them and saves a snapshot.
load_session (os.getenv ("ZVK_SESSION_DIR"), "roundtrip")
local zvk = Session:route_by_name ("T"):nth_plugin (1)
assert (not zvk:isnil () and zvk:display_name () == "ZVK", "ZVK not restored")
ARDOUR.LuaAPI.usleep (500000)
local line = {}
for j = 0, 24 do line[#line + 1] = string.format ("%.9g", ARDOUR.LuaAPI.get_processor_param (zvk, j, true)) end
-- Into a file of its own: Ardour may crash while closing, and stdout would lose the line.
local out = assert (io.open (os.getenv ("ZVK_PARAMS_FILE"), "w"))
out:write (table.concat (line, " "), "\n")
out:close ()
Session:save_state ("reloaded", false, false, false, false, false)
close_session ()
