ardour {
	["type"]    = "dsp",
	name        = "ZVK Test Tone",
	category    = "Utility",
	license     = "MIT",
	author      = "ZVK tests",
	description = [[A stereo tone that depends only on the transport position: twenty seconds of silence, then two sines (see test_tone.h).]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	sr = rate
end

function dsp_run (ins, outs, n_samples)
	local l = {}
	local r = {}
	local rolling = Session:transport_rolling ()
	local pos = Session:transport_sample ()
	for s = 1, n_samples do
		local t = pos + s - 1
		if rolling and t >= 20 * sr then
			l[s] = 0.25 * math.sin (t * 0.0571)
			r[s] = 0.125 * math.sin (t * 0.0233)
		else
			l[s] = 0
			r[s] = 0
		end
	end
	outs[1]:set_table (l, n_samples)
	outs[2]:set_table (r, n_samples)
end
