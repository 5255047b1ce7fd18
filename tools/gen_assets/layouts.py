"""Editor layouts (docs/layout-format.md) of the game's screens.

Each layout is a tree of widgets built here from a few helpers and written as indented
JSON, so a change of position is a one-line change and the file stays reproducible.
"""
import layout_files

COMMON = "UI/UI/common/"
FONT = "UI/UI/font/"

W, H = 720, 1280
TOP_H = 150            # the top panel ("main_goal"); the board scrolls below it
TOP_SHADOW = 30        # rows of the panel's picture that fall below it as a shadow
BAR_X, BAR_W, BAR_Y = 165, 370, 44
BOOSTER_Y = 338
BOOSTER_X = (85, 205, 635)   # beside the launcher, clear of the jars


def widget(kind, name, position, **fields):
    w = {"kind": kind, "name": name, "position": list(position)}
    w.update(fields)
    return w


def image(name, position, texture, **fields):
    return widget("ImageView", name, position, texture=texture, **fields)


def atlas(name, position, text, char_map, item_w, item_h, **fields):
    return widget("TextAtlas", name, position, text=text, charMap=char_map, itemWidth=item_w,
                  itemHeight=item_h, startChar="0", **fields)


def star_mark(k, x):
    """Grey mark on the bar, the lit mark (hidden by the game) and the holder of the flying star."""
    return [image(f"main_star{k}_base", (x, BAR_Y), COMMON + "star_off.png", scale=0.5),
            image(f"main_star{k}_2", (x, BAR_Y), COMMON + "star_on.png", scale=0.5),
            widget("Widget", f"main_star{k}_1", (x, BAR_Y), size=[0, 0])]


def top_panel():
    marks = []
    for k, share in ((1, 0.33), (2, 0.66), (3, 1.0)):
        marks += star_mark(k, BAR_X + BAR_W * share)
    pause = widget("Button", "main_pause_bt", (62, 75), size=[84, 84],
                   normal=COMMON + "button_round.png", pressed=COMMON + "button_round.png",
                   children=[image("pause_icon", (42, 42), COMMON + "icon_pause.png", scale=0.8)])
    children = [
        # The panel's picture with its gold rim; its lowest rows shade the field below it.
        image("top_edge", (0, 0), COMMON + "top_panel.png", size=[W, TOP_H + TOP_SHADOW],
              anchor=[0, TOP_SHADOW / (TOP_H + TOP_SHADOW)]),
        pause,
        widget("Text", "main_level_l", (175, 110), text="LV.1", font="DejaVuSans-Bold",
               fontSize=28, color=[255, 255, 255]),
        atlas("main_score", (385, 110), "0", FONT + "font_score.png", 28, 36),
        image("bar_track", (BAR_X + BAR_W / 2, BAR_Y), COMMON + "bar_bg.png", size=[BAR_W, 24]),
        widget("LoadingBar", "main_progress_bar", (BAR_X + BAR_W / 2, BAR_Y),
               texture=COMMON + "bar_fill.png", size=[BAR_W, 24], percent=0),
    ] + marks + [
        image("Image_40", (640, 90), COMMON + "button_round.png", scale=1.05, opacity=90),
        image("main_goal_pic", (640, 94), "UI/UI/goal/goal_star.png", scale=0.8),
        atlas("AtlasLabel_num", (640, 32), "0:0", FONT + "font_ui.png", 26, 34, scale=0.8),
    ]
    return widget("Panel", "main_goal", (0, H - TOP_H), size=[W, TOP_H], anchor=[0, 0],
                  background={"color": [58, 45, 110], "opacity": 255}, children=children)


def booster(i, x):
    n = i + 1
    badge = (x + 36, BOOSTER_Y + 36)
    return [
        image(f"main_skill{n}_pic", (x, BOOSTER_Y), "UI/UI/skill/skill_zhadan.png", scale=0.9),
        image(f"main_skill{n}num_pic", badge, COMMON + "button_round.png", scale=0.42),
        atlas(f"main_skill{n}_num", badge, "0", FONT + "font_ui.png", 26, 34, scale=0.7),
        widget("Button", f"main_skill{n}_bt", badge, size=[40, 40],
               normal=COMMON + "button_round.png", pressed=COMMON + "button_round_pressed.png",
               disabled=COMMON + "button_disabled.png",
               title={"text": "+", "font": "DejaVuSans-Bold", "size": 30, "color": [255, 255, 255]}),
    ]


def game_ui():
    boosters = []
    for i, x in enumerate(BOOSTER_X):
        boosters += booster(i, x)
    root = widget("Panel", "game_root", (0, 0), size=[W, H], anchor=[0, 0],
                  children=[top_panel()] + boosters)
    return {"root": root, "actions": []}


def files():
    return [("UI/Game_UI.ExportJson", game_ui())]


def build(out_dir):
    """Write every layout under out_dir; return their relative paths."""
    return layout_files.write_layouts(out_dir, files(), indent=1)
