"""The desktop player's own pictures: what a test ad looks like on its screen. They are not part
of the game's asset pack; the player draws them over the game where the ad kit shows an ad."""
import os

from canvas import Canvas, darker, lighter, save_png

INK = (40, 44, 56)
BADGE = (250, 196, 40)
SKY = (64, 140, 242)


def banner(w=728, h=90):
    """A leaderboard test banner: an 'Ad' badge, a headline and a button."""
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=(250, 250, 252), outline=(205, 208, 218), width=2, radius=10)
    c.rect(12, 14, 70, 42, fill=BADGE, radius=6)
    c.text(41, 28, "Ad", 18, fill=INK)
    c.text(90, 34, "Test ad", 26, fill=INK, anchor="lm")
    c.text(90, 64, "This banner stands in for a real one", 17, fill=lighter(INK, 0.4), anchor="lm")
    c.rect(w - 176, 22, w - 18, h - 22, fill=SKY, radius=23)
    c.text(w - 97, h / 2, "OPEN", 20, fill="white")
    return c.final()


def interstitial(w=640, h=480):
    """A full-screen test ad card: a header band, a picture, and how to close it."""
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=(250, 250, 252), radius=22)
    c.rect(0, 0, w, 96, fill=SKY, radius=22)
    c.rect(0, 60, w, 96, fill=SKY)
    c.text(36, 48, "Test ad", 34, fill="white", anchor="lm")
    c.circle(w - 48, 48, 22, fill=darker(SKY, 0.75))
    c.line([(w - 58, 38), (w - 38, 58)], "white", 5)
    c.line([(w - 58, 58), (w - 38, 38)], "white", 5)
    # A sunny landscape, so the card reads as a picture ad at a glance.
    pw, ph = w - 120, 230
    p = Canvas(pw, ph)
    p.rect(0, 0, pw, ph, fill=(206, 232, 255), radius=16)
    p.circle(pw - 90, 64, 38, fill=BADGE)
    p.ellipse(pw * 0.35, ph + 40, pw * 0.5, 120, fill=(110, 196, 96))
    p.ellipse(pw * 0.85, ph + 50, pw * 0.45, 110, fill=(86, 170, 80))
    pic = p.final()
    # Rounded corners for the hills too: keep only what lies inside the sky's rounded box.
    frame = Canvas(pw, ph)
    frame.rect(0, 0, pw, ph, fill=(255, 255, 255), radius=16)
    pic.putalpha(frame.final().getchannel("A"))
    c.paste(pic, 60, 126)
    c.text(w / 2, 396, "This full-screen ad stands in for a real one", 20, fill=INK)
    c.text(w / 2, 436, "Click anywhere to close it", 18, fill=lighter(INK, 0.4))
    return c.final()


def make(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    save_png(banner(), os.path.join(out_dir, "test-banner.png"))
    save_png(interstitial(), os.path.join(out_dir, "test-interstitial.png"))
