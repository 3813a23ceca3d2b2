"""Sounds: the praise voices through espeak-ng, effects synthesised with sox, a looping tune, all
encoded with lame at a fixed, modest bit rate and without ID3 tags."""
import math
import os
import struct
import subprocess
import tempfile
import wave

RATE = 22050

VOICES = {"amzing.mp3": "Amazing!", "GOOD_JOB.mp3": "Good job!", "owsome.mp3": "Awesome!",
          "perfect.mp3": "Perfect!", "Well_Done.mp3": "Well done!"}

# sox synth recipes: (arguments after "sox -R -n -r 22050 -c 1 out.wav", ...)
N = "synth {d} {kind} {args}"
EFFECTS = {
    "TapSound.mp3": "synth 0.08 pluck 880 fade 0 0.08 0.06 gain -3",
    "bubble pop.mp3": "synth 0.12 sine 400-1400 fade 0 0.12 0.08 gain -2",
    "particle 1.mp3": "synth 0.45 sine 1046.5 sine 1318.5 remix - fade 0 0.45 0.35 gain -3",
    "PARTICLE2.mp3": "synth 0.6 pluck 1568 pluck 2093 remix - tremolo 12 60 fade 0 0.6 0.45 gain -4",
    "ViewComplateSound.mp3": None,  # a fanfare built from notes, below
    "FlorSound.mp3": "synth 2.0 pinknoise lowpass 900 tremolo 3 30 fade 0.1 2.0 0.4 gain -10",
    "MilkSound.mp3": "synth 2.0 brownnoise bandpass 500 300 tremolo 7 70 fade 0.1 2.0 0.4 gain -4",
    "WaterSound.mp3": "synth 2.0 whitenoise bandpass 1500 900 tremolo 9 60 fade 0.1 2.0 0.4 gain -12",
    "SaltSound 2.mp3": "synth 1.8 whitenoise highpass 3000 tremolo 6 95 fade 0.05 1.8 0.2 gain -10",
    "GlanderSound.mp3": "synth 2.0 sawtooth 110 sawtooth 113 remix - lowpass 1200 tremolo 30 20 gain -10",
    "Btnon.mp3": "synth 0.25 square 660 fade 0 0.25 0.2 lowpass 3000 gain -10",
    "MachinSound.mp3": "synth 4.0 square 70 lowpass 600 tremolo 4 80 fade 0.1 4.0 0.3 gain -8",
    "SliceGlanderSound.mp3": "synth 1.88 brownnoise lowpass 700 tremolo 2.2 70 fade 0.05 1.88 0.1 gain -2",
    "SliceShapeTap.mp3": "synth 0.15 sine 300-120 fade 0 0.15 0.12 gain -2",
    "SliceTap.mp3": "synth 0.12 sine 700-1600 fade 0 0.12 0.08 gain -3",
    "VagSound.mp3": "synth 0.5 pinknoise bandpass 800 600 fade 0.05 0.5 0.3 gain -6",
    "PaketSound.mp3": "synth 3.0 whitenoise bandpass 2500 1500 tremolo 14 90 fade 0.1 3.0 0.5 gain -12",
    "pop up Window open.mp3": "synth 0.3 sine 300-900 fade 0 0.3 0.1 gain -4",
    "pop up Window close.mp3": "synth 0.3 sine 900-300 fade 0 0.3 0.1 gain -4",
    "TapTapSound.mp3": "synth 0.09 pluck 700 pad 0 0.06 repeat 1 gain -3",
    "BoxTouch.mp3": "synth 0.1 sine 1760 fade 0 0.1 0.08 gain -6",
    "CutSound.mp3": "synth 0.15 whitenoise lowpass 2500 fade 0 0.15 0.13 gain -6",
    "TametoMoveSound.mp3": "synth 2.0 brownnoise bandpass 350 200 tremolo 5 60 gain -2",
    "GraviPastaSound.mp3": "synth 2.0 brownnoise bandpass 300 200 tremolo 4 50 fade 0.1 2.0 0.4 gain -1",
    "BottalSound.mp3": "synth 1.5 pinknoise bandpass 1200 800 tremolo 3 80 fade 0.05 1.5 0.4 gain -8",
    "drink_ready_shake.mp3": "synth 1.0 pinknoise bandpass 900 500 tremolo 11 90 fade 0.05 1.0 0.3 gain -6",
    "eat_cake.mp3": "synth 0.4 brownnoise lowpass 1500 tremolo 18 95 fade 0 0.4 0.2 gain -2",
    "camaraBtnSound.mp3": "synth 0.3 whitenoise highpass 1500 tremolo 25 100 fade 0 0.3 0.25 gain -8",
}


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {r.stderr.decode(errors='replace').strip()}")


def encode(wav, out, kbps):
    # lame with fixed settings and no tags: the same wav always gives the same mp3
    run(["lame", "--quiet", "-m", "m", "-b", str(kbps), "--cbr", "--resample", "22.05", "-t",
         "--noreplaygain", wav, out])


def note_freq(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def tone(buf, start, dur, freq, vol, kind="pluck"):
    i0 = int(start * RATE)
    n = int(dur * RATE)
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * (6 if kind == "pluck" else 2.5)) * min(1, t * 200)
        ph = 2 * math.pi * freq * t
        if kind == "bass":
            v = math.sin(ph) * 0.8 + math.sin(2 * ph) * 0.2
        else:
            v = math.sin(ph) * 0.6 + math.sin(2 * ph) * 0.25 + math.sin(3 * ph) * 0.1
        if i0 + i < len(buf):
            buf[i0 + i] += v * env * vol


def tune(seconds_per_beat=0.25):
    """A cheerful 24-second loop in C major: melody, bass and a soft tick, ending where it starts."""
    prog = [(60, 64, 67), (65, 69, 72), (67, 71, 74), (60, 64, 67)]
    melody = [76, 79, 81, 79, 76, 74, 72, 74, 77, 81, 84, 81, 77, 76, 74, 72,
              79, 83, 86, 83, 79, 77, 76, 74, 76, 79, 84, 79, 76, 74, 72, 72]
    bars = 12
    total = bars * 8 * seconds_per_beat
    buf = [0.0] * int(total * RATE + RATE)
    for bar in range(bars):
        chord = prog[bar % 4]
        t0 = bar * 8 * seconds_per_beat
        for beat in range(8):
            t = t0 + beat * seconds_per_beat
            tone(buf, t, 0.5, note_freq(melody[(bar * 8 + beat) % len(melody)]), 0.22)
            if beat % 2 == 0:
                tone(buf, t, 0.45, note_freq(chord[0] - 24), 0.3, "bass")
            if beat % 2 == 1:
                tone(buf, t, 0.2, note_freq(chord[(beat // 2) % 3]), 0.1)
            tone(buf, t, 0.03, 4000 + 500 * (beat % 2), 0.03)
    n = int(total * RATE)
    # fold the tail back over the start so the loop has no click
    for i in range(n, len(buf)):
        buf[i - n] += buf[i]
    return buf[:n]


def fanfare():
    buf = [0.0] * int(1.4 * RATE)
    for i, (n, t) in enumerate([(72, 0.0), (76, 0.12), (79, 0.24), (84, 0.36), (79, 0.6), (84, 0.72)]):
        tone(buf, t, 0.6, note_freq(n), 0.3)
        tone(buf, t, 0.6, note_freq(n - 12), 0.12)
    return buf


def make(name, out):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "a.wav")
        kbps = 48
        if name in VOICES:
            raw = os.path.join(tmp, "v.wav")
            run(["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "75", "-a", "180", "-w", raw, VOICES[name]])
            run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", wav, "pitch", "200", "norm", "-1"])
        elif name == "Cooking_BG.mp3":
            write_wav(wav, tune())
            kbps = 64
        elif name == "ViewComplateSound.mp3":
            write_wav(wav, fanfare())
        else:
            recipe = EFFECTS[name]
            # every effect peaks at the same level, 4 dB under full scale
            run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", wav] + recipe.split() + ["norm", "-4"])
        encode(wav, out, kbps)
