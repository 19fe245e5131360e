#!/usr/bin/env python3
# Writes the seeds of the settings fuzz target (run from this folder): lines of a setting's index
# in the target's key list (one byte) and the text stored for it.
BINDINGS, AUDIO_MASTER, AUDIO_FX, CAMERA_FOV, MOUSE_SENSITIVITY, LAYOUT = 0, 19, 18, 23, 36, 27

def line(key, text):
    return bytes([key]) + text.encode()

seeds = {
    'bindings.bin': line(BINDINGS, '{"Jump":["Key:Space","Mouse:Left Mouse Button"],"Grab":["Key:E"]}'),
    'bad-bindings.bin': b'\n'.join([line(BINDINGS, '{"Jump":"Key:Space","Nope":["Key:Q"],"Grab":[1,null,"Key:",'
                                               '"Mouse:Sixth"]}')]),
    'not-json.bin': line(BINDINGS, '["Key:Space"'),
    'numbers.bin': b'\n'.join([line(AUDIO_MASTER, '2147483647'), line(AUDIO_FX, '-5'), line(CAMERA_FOV, ' 12 '),
                               line(MOUSE_SENSITIVITY, '1E+39'), line(LAYOUT, 'two')]),
    'floats.bin': b'\n'.join([line(MOUSE_SENSITIVITY, 'NaN'), line(MOUSE_SENSITIVITY, '-Infinity'),
                              line(CAMERA_FOV, '0x10')]),
}
for name, data in seeds.items():
    with open('seeds/' + name, 'wb') as f:
        f.write(data)
