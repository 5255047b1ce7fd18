"""Layout of the level map's top bar ("UI/Level_UI.ExportJson").

Written as indented JSON in our layout format (docs/layout-format.md). Widget names and
tags are the ones the level map looks up; places, pictures and words are ours. The root
and the bar take no touches, so the list under them still scrolls.
"""
import layout_files

COMMON = "UI/UI/common/"
TITLE_FONT = "DejaVuSans-Bold"
WHITE = [255, 255, 255]
BAR_Y = 1185  # the bar's lower edge; it is 95 points high


def coins_button():
    """The coin count with a "+" that shows while free coins are on offer. Rests at 0.8."""
    return {"kind": "Button", "name": "btn_coins", "tag": 199982, "position": [370, 48],
            "size": [300, 90], "scale": 0.8,
            "normal": COMMON + "button_orange.png", "pressed": COMMON + "button_orange_pressed.png",
            "disabled": COMMON + "button_disabled.png",
            "children": [
                {"kind": "ImageView", "name": "coins_icon", "position": [45, 47], "size": [60, 60],
                 "texture": COMMON + "coin.png"},
                {"kind": "TextAtlas", "name": "AtlasLabel_coins", "position": [160, 47], "text": "0",
                 "charMap": "UI/UI/font/font_ui.png", "itemWidth": 26, "itemHeight": 34,
                 "startChar": "0", "scale": 1.2},
                {"kind": "ImageView", "name": "btn_add", "position": [262, 47], "size": [56, 56],
                 "texture": COMMON + "button_round.png",
                 "children": [{"kind": "Text", "name": "btn_add_plus", "position": [28, 30], "text": "+",
                               "font": TITLE_FONT, "fontSize": 40, "color": WHITE}]},
            ]}


def free_coins_button():
    """Rests at 0.8 like the coin button; both open the free-coins dialog."""
    return {"kind": "Button", "name": "btn_FreeCoins", "tag": 199982, "position": [620, 48],
            "size": [200, 90], "scale": 0.8,
            "normal": COMMON + "button_blue.png", "pressed": COMMON + "button_blue_pressed.png",
            "disabled": COMMON + "button_disabled.png",
            "title": {"text": "FREE", "font": TITLE_FONT, "size": 34, "color": WHITE},
            "children": [{"kind": "ImageView", "name": "free_coins_icon", "position": [20, 70],
                          "size": [48, 48], "texture": COMMON + "coin.png"}]}


def back_button():
    return {"kind": "Button", "name": "btn_back", "tag": 1981, "position": [65, 48], "size": [80, 80],
            "normal": COMMON + "button_round.png", "pressed": COMMON + "button_round_pressed.png",
            "title": {"text": "\u25c0", "font": TITLE_FONT, "size": 34, "color": WHITE}}


def level_ui():
    bar = {"kind": "Panel", "name": "level_top_bar", "position": [0, BAR_Y], "size": [720, 95],
           "background": {"color": [70, 30, 80], "opacity": 110},
           "children": [back_button(), coins_button(), free_coins_button()]}
    root = {"kind": "Panel", "name": "level_root", "size": [720, 1280], "children": [bar]}
    return {"root": root, "actions": []}


LAYOUTS = {"UI/Level_UI.ExportJson": level_ui}


def build(out):
    return layout_files.write_layouts(out, ((rel, make()) for rel, make in LAYOUTS.items()), indent=2)
