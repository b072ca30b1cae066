# The interface's icons: Material Icons code points (private-use area) by name. The font
# packs exactly this set (kIconCodepoints in src/platform/render/font.cpp): add a name in
# both places. Use icon("name") in a label's text.
ICONS = {
    "home": 0xe88a, "lock": 0xe897, "lock_open": 0xe898, "star": 0xe838, "star_border": 0xe83a,
    "play_arrow": 0xe037, "settings": 0xe8b8, "arrow_back": 0xe5c4, "arrow_forward": 0xe5c8,
    "arrow_back_ios": 0xe5e0, "arrow_forward_ios": 0xe5e1, "sports_soccer": 0xea2f, "family_restroom": 0xf1a2,
    "info": 0xe88e, "shopping_cart": 0xe8cc, "palette": 0xe40a, "person": 0xe7fd, "close": 0xe5cd,
    "check": 0xe5ca, "pause": 0xe034, "refresh": 0xe5d5, "skip_next": 0xe044, "replay": 0xe042,
    "volume_up": 0xe050, "attach_money": 0xe227, "monetization_on": 0xe263, "emoji_events": 0xea23,
    "gps_fixed": 0xe1b3, "child_care": 0xeb41, "face": 0xe87c, "directions_run": 0xe566, "local_mall": 0xe54c,
    "alarm": 0xe855, "breakfast_dining": 0xea54, "school": 0xe80c, "work": 0xe8f9, "business_center": 0xeb3f,
    "medication": 0xf033, "favorite": 0xe87d, "elderly": 0xf21a, "woman": 0xe13e, "bedtime": 0xef44,
    "sports_score": 0xf06e, "ads_click": 0xe762, "paid": 0xf041, "storefront": 0xea12, "shield": 0xe9e0,
    "sports_handball": 0xea33, "fast_forward": 0xe01f, "restart_alt": 0xf053, "stadium": 0xeb90,
    "add_circle": 0xe147, "toll": 0xe8e0, "arrow_downward": 0xe5db, "directions_car": 0xe531,
    "icecream": 0xea69, "phone_in_talk": 0xe61d, "expand_more": 0xe5cf, "expand_less": 0xe5ce, "tune": 0xe429,
    "exit_to_app": 0xe879, "power_settings_new": 0xe8ac, "thumb_up": 0xe8dc, "celebration": 0xea65,
    "emoji_people": 0xea1d, "groups": 0xf233, "touch_app": 0xe913, "swipe_up": 0xeb2e, "flag": 0xe153,
    "timer": 0xe425, "military_tech": 0xea3f, "privacy_tip": 0xf0dc, "shopping_bag": 0xf1cc,
    "sports_martial_arts": 0xeae9, "sentiment_very_satisfied": 0xe815, "chat": 0xe0b7, "arrow_upward": 0xe5d8,
    "sentiment_dissatisfied": 0xe811, "place": 0xe55f, "directions_walk": 0xe536, "hotel": 0xe53a,
    "restaurant": 0xe56c, "meeting_room": 0xeb4f,
    "keyboard": 0xe312, "sports_esports": 0xea28, "fullscreen": 0xe5d0, "swap_horiz": 0xe8d4,
}

def icon(name):
    return chr(ICONS[name])

if __name__ == "__main__":
    # prints the C++ list for font.cpp
    cps = sorted(set(ICONS.values()))
    print(",\n".join(", ".join("0x%04x" % c for c in cps[i:i + 12]) for i in range(0, len(cps), 12)))
