"""Layouts of the welcome page, the gift box, the free-coins dialog and the rating dialog.

Written as indented JSON in our layout format (docs/layout-format.md). Widget names and
tags are the ones the game looks up; everything else (places, pictures, words) is ours.
"""
import layout_files

COMMON = "UI/UI/common/"
INK = [70, 40, 30]
TITLE_FONT = "DejaVuSans-Bold"

# Every dialog covers the screen with a transparent, touch-taking root, so taps beside its
# buttons reach nothing below.
def modal_root(name, children):
    return {"kind": "Panel", "name": name, "size": [720, 1280], "touchEnabled": True,
            "children": children}


def panel_picture(name, position, size):
    return {"kind": "ImageView", "name": name, "position": position, "size": size,
            "texture": COMMON + "panel.png"}


def green_button(name, tag, position, text, size=(240, 90), font_size=34, role="green"):
    """A button coloured by its role: green goes on, orange buys, blue plays a video."""
    return {"kind": "Button", "name": name, "tag": tag, "position": position, "size": list(size),
            "normal": COMMON + f"button_{role}.png", "pressed": COMMON + f"button_{role}_pressed.png",
            "disabled": COMMON + "button_disabled.png",
            "title": {"text": text, "font": TITLE_FONT, "size": font_size, "color": [255, 255, 255]}}


def close_button(name, tag, position):
    return {"kind": "Button", "name": name, "tag": tag, "position": position, "size": [80, 80],
            "normal": COMMON + "button_close.png", "pressed": COMMON + "button_close_pressed.png",
            "children": [{"kind": "ImageView", "name": name + "_icon", "position": [40, 40],
                          "size": [48, 48], "texture": COMMON + "icon_close.png"}]}


def text(name, position, words, size, color=None, font=TITLE_FONT):
    return {"kind": "Text", "name": name, "position": position, "text": words, "font": font,
            "fontSize": size, "color": color or INK}


def pop_actions(widget):
    return [
        {"name": "Add", "tracks": [{"widget": widget, "keys": [
            {"time": 0, "scale": 0.2, "opacity": 0, "easing": "sineOut"},
            {"time": 0.25, "scale": 1.05, "opacity": 255},
            {"time": 0.35, "scale": 1}]}]},
        {"name": "Remove", "tracks": [{"widget": widget, "keys": [
            {"time": 0, "scale": 1, "opacity": 255, "easing": "sineIn"},
            {"time": 0.2, "scale": 0.2, "opacity": 0}]}]},
    ]


def round_switch(name, tag, x, y, icon, label):
    """A round toggle as in the pause dialog: the picture of what it switches, a red slash
    over it while that is off (the box's "selected" state), the word under it."""
    return [
        {"kind": "CheckBox", "name": name, "tag": tag, "position": [x, y], "size": [90, 90],
         "box": COMMON + "button_round.png", "cross": COMMON + "switch_off.png",
         "children": [{"kind": "ImageView", "name": name + "_icon", "position": [45, 45],
                       "texture": COMMON + icon}]},
        text(name + "_label", [x, y - 68], label, 26, [255, 255, 255], font="DejaVuSans-Bold"),
    ]


def main_ui():
    switches = (round_switch("CheckBox_music", 19997, 290, 300, "icon_music.png", "Music")
                + round_switch("CheckBox_sound", 19998, 430, 300, "icon_sound.png", "Sound"))
    root = {"kind": "Panel", "name": "main_root", "size": [720, 1280], "children": [
        {"kind": "ImageView", "name": "main_title", "position": [360, 930],
         "texture": "UI/UI/common/title.png"},
        green_button("btn_play", 19991, [360, 560], "Play", size=(320, 120), font_size=52),
        green_button("btn_like", 19993, [220, 430], "Like", size=(200, 76), font_size=30),
        green_button("btn_share", 19995, [500, 430], "Share", size=(200, 76), font_size=30),
        *switches,
    ]}
    return {"root": root, "actions": []}


def gift_ui():
    root = modal_root("gift_root", [
        panel_picture("gift_panel", [360, 660], [600, 700]),
        text("gift_title", [360, 930], "A gift for you!", 44),
        {"kind": "Widget", "name": "gift_level_row", "position": [360, 860], "children": [
            text("gift_level_word", [-40, 0], "Level", 30),
            {"kind": "TextAtlas", "name": "AtlasLabel_level", "position": [50, 0], "text": "0",
             "charMap": "UI/UI/font/font_ui.png", "itemWidth": 26, "itemHeight": 34,
             "startChar": "0"}]},
        # The gift sits on this panel; the game reads its place and height.
        {"kind": "Panel", "name": "play_panel", "position": [360, 680], "anchor": [0.5, 0.5],
         "size": [520, 300]},
        text("gift_hint", [360, 510], "Tap the gift for extra shots", 26),
        green_button("btn_ADplay", 100, [360, 410], "Play"),
        green_button("btn_getAd", 101, [360, 410], "New gift"),
        close_button("btn_close", 99, [630, 980]),
    ])
    return {"root": root, "actions": []}


def video_offer_ui():
    panel = {"kind": "Widget", "name": "task_panel", "position": [360, 640], "size": [600, 700],
             "children": [
                 {"kind": "ImageView", "name": "task_back", "position": [300, 350], "size": [600, 700],
                  "texture": COMMON + "panel.png"},
                 text("task_title", [300, 610], "Free coins", 46),
                 {"kind": "ImageView", "name": "task_coin", "position": [300, 490], "size": [120, 120],
                  "texture": COMMON + "coin.png"},
                 text("task_words", [300, 380], "Watch a video or try an offer", 26, font="DejaVuSans"),
                 green_button("btn_free", 3001, [300, 260], "Watch video", size=(320, 90), font_size=32,
                              role="blue"),
                 green_button("btn_offer", 3002, [300, 140], "Offers", size=(320, 90), font_size=32,
                              role="orange"),
                 close_button("btn_close", 3003, [570, 670]),
             ]}
    return {"root": modal_root("task_root", [panel]), "actions": pop_actions("task_panel")}


def five_star_ui():
    stars = [{"kind": "ImageView", "name": "star_%d" % i, "position": [100 + 100 * i, 470],
              "size": [80, 80], "texture": COMMON + "star_on.png"} for i in range(5)]
    panel = {"kind": "Widget", "name": "rate_panel", "position": [360, 640], "size": [600, 700],
             "children": [
                 {"kind": "ImageView", "name": "rate_back", "position": [300, 350], "size": [600, 700],
                  "texture": COMMON + "panel.png"},
                 text("rate_title", [300, 610], "Rate us", 46),
                 *stars,
                 {"kind": "Widget", "name": "rate", "position": [300, 340], "children": [
                     text("rate_words1", [0, 20], "Enjoying Bubble Jars?", 28, font="DejaVuSans"),
                     text("rate_words2", [0, -22], "Give us five stars!", 28, font="DejaVuSans")]},
                 {"kind": "Widget", "name": "reborn", "position": [300, 340], "children": [
                     text("reborn_words1", [0, 20], "Rate us and play on", 28, font="DejaVuSans"),
                     text("reborn_words2", [0, -22], "with 3 free shots!", 28, font="DejaVuSans")]},
                 green_button("btn_rate", 55, [300, 170], "Rate", size=(280, 96), font_size=38),
                 close_button("btn_close", 56, [570, 670]),
             ]}
    return {"root": modal_root("rate_root", [panel]), "actions": []}


LAYOUTS = {
    "UI/Main_UI.ExportJson": main_ui,
    "UI/Gift_UI.ExportJson": gift_ui,
    "UI/VideoOffer_UI.ExportJson": video_offer_ui,
    "UI/FiveStar_UI.ExportJson": five_star_ui,
}


def build(out):
    return layout_files.write_layouts(out, ((rel, make()) for rel, make in LAYOUTS.items()), indent=2)
