-- A session at 48 kHz with one stereo track: the test tone, then ZVK with every parameter
-- (Bypass apart) away from its default; Ardour's values are printed and the session saved.
local dir = os.getenv ("ZVK_SESSION_DIR")
create_session (dir, "roundtrip", 48000)
local track = Session:new_audio_track (2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false):front ()
assert (track:add_processor_by_index (ARDOUR.LuaAPI.new_luaproc (Session, "ZVK Test Tone"), 0, nil, true) == 0)
local zvk = ARDOUR.LuaAPI.new_plugin (Session, "ZVK", ARDOUR.PluginType.VST3, "")
assert (not zvk:isnil (), "ZVK not found")
assert (track:add_processor_by_index (zvk, 1, nil, true) == 0)

-- Plain values (0..100); all are exact in binary, so normalized = value / 100 rounds alike
-- everywhere. BypAll stays below the middle, or every instance would pass audio through.
local values = { 62.5, 37.5, 12.5, 75, 87.5, 25, 12.5, 62.5, 37.5, 25, 75, 12.5, 87.5, 50,
                 100, 25, 75, 25, 100, 0, 25, 37.5, 75, 62.5 }
for j = 0, 23 do
	if j ~= 19 then assert (ARDOUR.LuaAPI.set_processor_param (zvk, j, values[j + 1])) end
end
-- Parameter changes reach the plug-in at the next engine cycles.
ARDOUR.LuaAPI.usleep (500000)
local line = {}
for j = 0, 24 do line[#line + 1] = string.format ("%.9g", ARDOUR.LuaAPI.get_processor_param (zvk, j, true)) end
-- Into a file of its own: Ardour may crash while closing, and stdout would lose the line.
local out = assert (io.open (os.getenv ("ZVK_PARAMS_FILE"), "w"))
out:write (table.concat (line, " "), "\n")
out:close ()
Session:save_state ("", false, false, false, false, false)
close_session ()
