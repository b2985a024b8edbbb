-- Builds the render session for the Ardour comparison, headless: records stereo noise from
-- the dummy backend into a track that starts after a lead-in of silence, puts ZVK on the
-- track with the parameters given, and leaves master = track output unchanged (no panner,
-- no region fades, unity faders). Paths and settings come from the environment.
local function say(...) print(...) io.stdout:flush() end
local dir = assert(os.getenv("ZVK_SESSION_DIR"), "ZVK_SESSION_DIR not set")
local name = assert(os.getenv("ZVK_SESSION_NAME"), "ZVK_SESSION_NAME not set")
local leadIn = tonumber((assert(os.getenv("ZVK_LEAD_IN"), "ZVK_LEAD_IN not set")))
local params = assert(os.getenv("ZVK_PARAMS"), "ZVK_PARAMS not set") -- "index=plain,..."

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Uniform White Noise")
assert(create_session(dir, name, 48000), "cannot create the session")
local route = Session:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local track = route:to_track()

-- Record about a second and a half of the backend's noise, starting at the lead-in.
route:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:request_locate(leadIn, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(500000)
Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1500000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1000000)
Session:disable_record(false, false)
route:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)

local regions = 0
for r in track:playlist():region_list():iter() do
  local audio = r:to_audioregion()
  audio:set_fade_in_active(false)
  audio:set_fade_out_active(false)
  assert(r:position():samples() == leadIn and r:start():samples() == 0, "region not at the lead-in")
  say("region", r:position():samples(), r:length():samples())
  regions = regions + 1
end
assert(regions == 1, "expected one recorded region")

local plugin = ARDOUR.LuaAPI.new_plugin(Session, "ZVK", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "ZVK is not in Ardour's plug-in cache")
assert(route:add_processor_by_index(plugin, 0, nil, true) == 0, "cannot add ZVK to the track")
for index, value in string.gmatch(params, "(%d+)=([%d.]+)") do
  assert(ARDOUR.LuaAPI.set_processor_param(plugin, tonumber(index), tonumber(value)), "cannot set parameter " .. index)
end
route:panner_shell():set_bypassed(true)
Session:locations():session_range_location():set_start(Temporal.timepos_t(0), false)
ARDOUR.LuaAPI.usleep(300000)
say("range", Session:current_start_sample(), Session:current_end_sample())
Session:save_state("", false, false, false, false, false)
close_session()
say("ready")
