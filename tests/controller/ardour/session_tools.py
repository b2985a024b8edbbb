#!/usr/bin/env python3
"""Helpers for the Ardour save/reload test: session range, ZVK's saved states, float WAV data."""
import base64
import re
import struct
import sys

SUPERCLOCK_RATE = 282240000  # Ardour 7's audio time unit per second


def add_session_range(path, seconds):
    """Headless Ardour has no call for the session range, which export needs; write it in."""
    text = open(path).read()
    location = ('<Location id="990001" name="session" start="a0" end="a%d" flags="IsSessionRange" '
                'locked="0" timestamp="0" cue="0"/>' % (seconds * SUPERCLOCK_RATE))
    if '<Locations/>' in text:
        text = text.replace('<Locations/>', '<Locations>%s</Locations>' % location, 1)
    elif '<Locations>' in text:
        text = text.replace('<Locations>', '<Locations>' + location, 1)
    else:
        sys.exit('no Locations element in ' + path)
    open(path, 'w').write(text)


def zvk_states(path):
    """The processor's and the controller's state from ZVK's saved chunk (a VST 3 preset)."""
    text = open(path).read()
    processor = re.search(r'<Processor [^>]*name="ZVK"[^>]*type="vst3".*?<chunk>([^<]*)</chunk>', text, re.S)
    if not processor:
        sys.exit('no ZVK chunk in ' + path)
    chunk = base64.b64decode(processor.group(1))
    if chunk[:4] != b'VST3':
        sys.exit('chunk is not a VST 3 preset')
    list_offset = struct.unpack_from('<q', chunk, 40)[0]
    if chunk[list_offset:list_offset + 4] != b'List':
        sys.exit('chunk has no chunk list')
    count = struct.unpack_from('<i', chunk, list_offset + 4)[0]
    parts = {}
    for i in range(count):
        entry = list_offset + 8 + i * 20
        name = chunk[entry:entry + 4].decode('ascii')
        offset, size = struct.unpack_from('<qq', chunk, entry + 4)
        parts[name] = chunk[offset:offset + size]
    return parts.get('Comp', b''), parts.get('Cont', b'')


def wav_floats(path):
    """Interleaved samples of a 32-bit float WAV file."""
    data = open(path, 'rb').read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        sys.exit(path + ' is not a WAV file')
    pos = 12
    fmt = None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from('<I', data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b'fmt ':
            fmt = struct.unpack_from('<HHIIHH', body)
        elif tag == b'data':
            if not fmt or fmt[0] not in (3, 0xFFFE) or fmt[5] != 32:
                sys.exit(path + ' is not 32-bit float')
            return fmt[1], struct.unpack('<%df' % (size // 4), body[:size - size % 4])
        pos += 8 + size + (size & 1)
    sys.exit(path + ' has no data chunk')


def load_samples(path):
    if path.endswith('.wav'):
        channels, samples = wav_floats(path)
        if channels != 2:
            sys.exit('%s has %d channels' % (path, channels))
        return samples
    raw = open(path, 'rb').read()
    return struct.unpack('<%df' % (len(raw) // 4), raw)


def tone_start(samples, silence_frames=24000, floor=1e-30):
    """Index of the first sample after at least half a second of near silence.

    Before the tone the plug-in only rings out from whatever the host ran earlier, at last
    around 1e-37 where rounding holds its slowest filters; that is far below a float step of
    the tone, so both renders agree bit for bit from the tone's first sample on."""
    quiet = 0
    for frame in range(len(samples) // 2):
        if abs(samples[2 * frame]) < floor and abs(samples[2 * frame + 1]) < floor:
            quiet += 1
        elif quiet >= silence_frames:
            return 2 * frame
        else:
            quiet = 0
    return None


def main():
    command = sys.argv[1]
    if command == 'add-range':
        add_session_range(sys.argv[2], int(sys.argv[3]))
    elif command == 'states':
        processor, controller = zvk_states(sys.argv[2])
        open(sys.argv[3], 'wb').write(processor)
        open(sys.argv[4], 'wb').write(controller)
    elif command == 'expect-processor-state':
        # The saved processor state holds the values Ardour set, as normalized floats.
        state = open(sys.argv[2], 'rb').read()
        plain = [float(v) for v in sys.argv[3].split()]
        expected = b''.join(struct.pack('<i', 0) if i == 19 else struct.pack('<f', plain[i] / 100.0)
                            for i in range(24))
        if state != expected:
            sys.exit('processor state differs from the values set:\n%s\n%s' % (state.hex(), expected.hex()))
    elif command == 'compare-tone':
        # Two stereo renders of the test tone (float WAV or raw float32), equal from the tone on.
        first, second = (load_samples(path) for path in sys.argv[2:4])
        a, b = tone_start(first), tone_start(second)
        if a is None or b is None:
            sys.exit('no tone after a silence found (%s, %s)' % (a, b))
        n = min(len(first) - a, len(second) - b)
        if n < 2 * 48000:
            sys.exit('only %d tone frames to compare' % (n // 2))
        for i in range(n):
            if first[a + i] != second[b + i]:
                sys.exit('frame %d of the tone, channel %d: %r against %r' % (i // 2, i % 2, first[a + i], second[b + i]))
        print('%d tone frames equal' % (n // 2))
    else:
        sys.exit('unknown command ' + command)


if __name__ == '__main__':
    main()
