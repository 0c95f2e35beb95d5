"""The colours of the menu and the HUD, in one place so the two screens stay one look.
Where they differ on purpose, both are named: the HUD sits over the moving 3D view, so its
panels are see-through and its secondary text a shade brighter than the menu's."""

# Text
TEXT = [0.95, 0.95, 0.95, 1]
GOLD = [1, 0.82, 0.2, 1]  # titles, coins, awards
DIM = [0.7, 0.74, 0.8, 1]  # secondary text on the menu's opaque panels
HUD_DIM = [0.75, 0.78, 0.84, 1]  # secondary text over the level
RED_TEXT = [1, 0.35, 0.3, 1]
MENU_ERROR = [1, 0.4, 0.35, 1]

# Buttons
BUTTON = [0.85, 0.55, 0.1, 1]
BUTTON_DARK = [0.22, 0.27, 0.34, 1]
BUTTON_GREEN = [0.2, 0.6, 0.3, 1]  # the rewarded video's offer

# Panels and windows
MENU_PANEL = [0.07, 0.09, 0.12, 1]
MENU_WINDOW = [0.12, 0.15, 0.2, 1]
HUD_PANEL = [0.05, 0.07, 0.1, 0.82]  # behind counters and bars: the level shows through
HUD_WINDOW = [0.07, 0.09, 0.12, 0.94]  # pop-up windows over the level
HIGHLIGHT = [1, 0.85, 0.3, 0.45]
OVERLAY = [0, 0, 0, 0.75]
HUD_OVERLAY = [0, 0, 0, 0.55]
# A touch control: a dark see-through fill that reads on sand by day, inside a light rim
# that reads on the quay by night.
TOUCH = [0.08, 0.1, 0.13, 0.45]
TOUCH_RIM = [0.92, 0.95, 1, 0.7]

# Objectives: one hue each, on the map, the zone's ring and beam, and the HUD
FLAG_GREEN = [0.2, 1, 0.35, 1]
DEFEND_BLUE = [0.25, 0.55, 1, 1]
BOMB_RED = [1, 0.18, 0.12, 1]
PLANT_ORANGE = [1, 0.55, 0.1, 1]
