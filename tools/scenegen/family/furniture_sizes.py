# The usual measures (width, height, depth) of each furniture kind, as the game builds them
# (src/interiors/furniture.cpp), for the colliders the generators put beside them.
USUAL = {
    "Bed": (1.0, 0.55, 2.05), "DoubleBed": (1.6, 0.55, 2.1), "Bedside": (0.45, 0.5, 0.4), "Wardrobe": (1.2, 2.0, 0.6),
    "Dresser": (1.1, 0.85, 0.5), "Table": (1.6, 0.75, 0.9), "Chair": (0.45, 0.9, 0.45), "Sofa": (2.0, 0.85, 0.9),
    "Armchair": (0.9, 0.85, 0.85), "Rug": (2.0, 0.02, 1.4), "Bookcase": (1.0, 1.9, 0.35), "Lamp": (0.4, 1.6, 0.4),
    "Plant": (0.5, 1.1, 0.5), "Tv": (1.2, 1.1, 0.45), "KitchenCounter": (2.4, 0.92, 0.62), "Fridge": (0.7, 1.8, 0.68),
    "Cooker": (0.6, 0.92, 0.62), "Sink": (0.9, 0.92, 0.62), "Desk": (1.5, 0.75, 0.75), "OfficeChair": (0.55, 1.0, 0.55),
    "SchoolDesk": (1.1, 0.7, 0.55), "Blackboard": (3.2, 1.2, 0.06), "Shelves": (2.4, 1.8, 0.55), "Till": (1.6, 1.0, 0.7),
    "Picture": (0.8, 0.6, 0.04), "Clock": (0.35, 0.35, 0.05), "Window": (1.2, 1.3, 0.06), "Door": (0.9, 2.05, 0.05),
    "Crate": (0.6, 0.45, 0.45), "Cabinet": (0.9, 1.1, 0.45),
}


def usual(kind):
    return USUAL[kind]
