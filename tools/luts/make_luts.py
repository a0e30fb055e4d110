#!/usr/bin/env python3
"""Writes the colour grading tables in content/luts (16^3 ".cube" files).

Each map mood is a few plain operations on the neutral table: white balance,
saturation, contrast around mid grey and a tint of the shadows. Run from the
repository root after changing a mood.
"""
import colorsys
import pathlib

SIZE = 16
MOODS = {
    # name: (white balance rgb, saturation, contrast, shadow tint rgb, hue shift)
    "neutral": ((1, 1, 1), 1.0, 1.0, (0, 0, 0), 0.0),
    "desert": ((1.04, 1.0, 0.94), 1.0, 1.06, (0.03, 0.01, -0.01), 0.0),
    "mountain": ((0.92, 0.98, 1.08), 0.85, 1.04, (-0.01, 0.0, 0.03), 0.0),
    "crater": ((1.12, 0.94, 0.82), 1.15, 1.15, (0.05, 0.0, -0.02), 0.0),
    "forrest": ((0.97, 1.05, 0.92), 1.15, 1.05, (0.0, 0.02, 0.0), 0.0),
    "spaceport": ((0.94, 1.0, 1.08), 0.9, 1.1, (-0.01, 0.02, 0.04), 0.0),
    "planetCramo": ((1.0, 1.0, 1.0), 1.2, 1.05, (0.02, 0.0, 0.04), 0.04),
}


def grade(rgb, balance, saturation, contrast, tint, hue):
    r, g, b = (c * w for c, w in zip(rgb, balance))
    h, l, s = colorsys.rgb_to_hls(*(min(max(c, 0.0), 1.0) for c in (r, g, b)))
    r, g, b = colorsys.hls_to_rgb((h + hue) % 1.0, l, min(s * saturation, 1.0))
    out = []
    for c, t in zip((r, g, b), tint):
        c = (c - 0.5) * contrast + 0.5
        c += t * (1.0 - c)  # tint weighs most in the shadows
        out.append(min(max(c, 0.0), 1.0))
    return out


def main():
    folder = pathlib.Path("content/luts")
    folder.mkdir(parents=True, exist_ok=True)
    top = SIZE - 1
    for name, mood in MOODS.items():
        lines = [f'TITLE "{name}"', f"LUT_3D_SIZE {SIZE}"]
        for b in range(SIZE):
            for g in range(SIZE):
                for r in range(SIZE):
                    rgb = (r / top, g / top, b / top)
                    c = rgb if name == "neutral" else grade(rgb, *mood)
                    lines.append("%.6f %.6f %.6f" % tuple(c))
        (folder / f"{name}.cube").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
