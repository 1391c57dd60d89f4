// The shop types: what each kind of shop is called, the class of goods it
// shows itself by, and how often the level builder makes it.

#include "monsters/shops.h"
#include "objects/object_kinds.h"

namespace {

// The keepers of the general store.
// name
constexpr const char *general_store_names[] = {
    "Hebiwerie",
    "Possogroenoe",
    "Asidonhopo",
    "Manlobbi",
    "Adjama",
    "Pakka Pakka",
    "Kabalebo",
    "Wonotobo",
    "Akalapi",
    "Sipaliwini",
    "Annootok",
    "Upernavik",
    "Angmagssalik",
    "Aklavik",
    "Inuvik",
    "Tuktoyaktuk",
    "Chicoutimi",
    "Ouiatchouane",
    "Chibougamau",
    "Matagami",
    "Kipawa",
    "Kinojevis",
    "Abitibi",
    "Maganasipi",
    "Akureyri",
    "Kopasker",
    "Budereyri",
    "Akranes",
    "Bordeyri",
    "Holmavik",
};
// Dividing the array's bytes by the size of one pointer gives the number of names, which must be
// 30. The check guards the commas: if one were forgotten, C++ would join the two neighbouring
// strings into a single name, the array would shrink to 29 and the build would stop here. Adding
// or dropping a name on purpose means changing this number too.
static_assert(sizeof general_store_names / sizeof general_store_names[0] == 30);

// The keepers of the used armor dealership.
// name
constexpr const char *used_armor_names[] = {
    "Demirci",
    "Kalecik",
    "Boyabai",
    "Yildizeli",
    "Gaziantep",
    "Siirt",
    "Akhalataki",
    "Tirebolu",
    "Aksaray",
    "Ermenak",
    "Iskenderun",
    "Kadirli",
    "Siverek",
    "Pervari",
    "Malasgirt",
    "Bayburt",
    "Ayancik",
    "Zonguldak",
    "Balya",
    "Tefenni",
    "Artvin",
    "Kars",
    "Makharadze",
    "Malazgirt",
    "Midyat",
    "Birecik",
    "Kirikkale",
    "Alaca",
    "Polatli",
    "Nallihan",
};
// Pins the list at 30 names. names_of takes the length from the array itself, so the shop row
// would compile with a shorter or longer list; this line is what notices a name lost by accident.
static_assert(sizeof used_armor_names / sizeof used_armor_names[0] == 30);

// The keepers of the second-hand bookstore and the rare books shop.
// name
constexpr const char *book_names[] = {
    "Skibbereen",
    "Kanturk",
    "Rath Luirc",
    "Ennistymon",
    "Lahinch",
    "Kinnegad",
    "Lugnaquillia",
    "Enniscorthy",
    "Gweebarra",
    "Kittamagh",
    "Nenagh",
    "Sneem",
    "Ballingeary",
    "Kilgarvan",
    "Cahersiveen",
    "Glenbeigh",
    "Kilmihil",
    "Kiltamagh",
    "Droichead Atha",
    "Inniscrone",
    "Clonegal",
    "Lisnaskea",
    "Culdaff",
    "Dunfanaghy",
    "Inishbofin",
    "Kesh",
};
// Two rows of shop_types, the second-hand bookstore and the rare books shop, both use this one
// array, so a name added or removed here changes both kinds of shop at once.
static_assert(sizeof book_names / sizeof book_names[0] == 26);

// The keepers of the liquor emporium.
// name
constexpr const char *liquor_names[] = {
    "Njezjin",
    "Tsjernigof",
    "Ossipewsk",
    "Gorlowka",
    "Gomel",
    "Konosja",
    "Weliki Oestjoeg",
    "Syktywkar",
    "Sablja",
    "Narodnaja",
    "Kyzyl",
    "Walbrzych",
    "Swidnica",
    "Klodzko",
    "Raciborz",
    "Gliwice",
    "Brzeg",
    "Krnov",
    "Hradec Kralove",
    "Leuk",
    "Brig",
    "Brienz",
    "Thun",
    "Sarnen",
    "Burglen",
    "Elm",
    "Flims",
    "Vals",
    "Schuls",
    "Zum Loch",
};
// Names with a space in them, such as the last one, are still one element: the count is of string
// literals, not of words, and comes to 30.
static_assert(sizeof liquor_names / sizeof liquor_names[0] == 30);

// The keepers of the antique weapons outlet.
// name
constexpr const char *weapons_names[] = {
    "Voulgezac",
    "Rouffiac",
    "Lerignac",
    "Touverac",
    "Guizengeard",
    "Melac",
    "Neuvicq",
    "Vanzac",
    "Picq",
    "Urignac",
    "Corignac",
    "Fleac",
    "Lonzac",
    "Vergt",
    "Queyssac",
    "Liorac",
    "Echourgnac",
    "Cazelon",
    "Eypau",
    "Carignan",
    "Monbazillac",
    "Jonzac",
    "Pons",
    "Jumilhac",
    "Fenouilledes",
    "Laguiolet",
    "Saujon",
    "Eymoutiers",
    "Eygurande",
    "Eauze",
    "Labouheyre",
};
// One more entry than the general store's list has. Lists may differ in length because the length
// travels with the array through names_of, so no row has to state it.
static_assert(sizeof weapons_names / sizeof weapons_names[0] == 31);

// The keepers of the delicatessen.
// name
constexpr const char *delicatessen_names[] = {
    "Djasinga",
    "Tjibarusa",
    "Tjiwidej",
    "Pengalengan",
    "Bandjar",
    "Parbalingga",
    "Bojolali",
    "Sarangan",
    "Ngebel",
    "Djombang",
    "Ardjawinangun",
    "Berbek",
    "Papar",
    "Baliga",
    "Tjisolok",
    "Siboga",
    "Banjoewangi",
    "Trenggalek",
    "Karangkobar",
    "Njalindoeng",
    "Pasawahan",
    "Pameunpeuk",
    "Patjitan",
    "Kediri",
    "Pemboeang",
    "Tringanoe",
    "Makin",
    "Tipor",
    "Semai",
    "Berhala",
    "Tegal",
    "Samoe",
};
// The bound is left out in the declaration and worked out from the 32 entries. Had it been written
// there as 32, a short list would compile with null pointers at its end; measured here instead, it
// fails.
static_assert(sizeof delicatessen_names / sizeof delicatessen_names[0] == 32);

// The keepers of the jewelers (our own).
// name
constexpr const char *jewelers_names[] = {
    "Vessmarde",
    "Orlanquet",
    "Tibberhulm",
    "Cazzaveld",
    "Mirrowenk",
    "Pelsingaard",
    "Zoutemaar",
    "Brindlevaart",
    "Quellmoor",
    "Ostravenk",
    "Drasselhoek",
    "Yvenbruk",
    "Harlingeest",
    "Kloppendaal",
    "Wessermonde",
    "Eldrusveen",
    "Frisselwaard",
    "Gaulinckx",
    "Nimmerbrug",
    "Sporrendijk",
    "Lutterhaven",
    "Marrowkamp",
    "Baaltenvoort",
    "Roskelduin",
    "Tennekeswold",
    "Ulvenstoep",
    "Jorrisheuvel",
    "Vlinderhout",
    "Zandmollen",
    "Ekkelbroek",
    "Hoorwenick",
    "Dinxelmaar",
};
// Only the row for jewelers refers to this list, so its 32 names can change without touching
// another type.
static_assert(sizeof jewelers_names / sizeof jewelers_names[0] == 32);

// The keepers of the quality apparel and accessories shop.
// name
constexpr const char *apparel_names[] = {
    "Yr Wyddgrug",
    "Trallwng",
    "Mallwyd",
    "Pontarfynach",
    "Rhaeader",
    "Llandrindod",
    "Llanfair-ym-muallt",
    "Y-Fenni",
    "Maesteg",
    "Rhydaman",
    "Beddgelert",
    "Curig",
    "Llanrwst",
    "Llanerchymedd",
    "Caergybi",
    "Nairn",
    "Turriff",
    "Inverurie",
    "Braemar",
    "Lochnagar",
    "Kerloch",
    "Beinn a Ghlo",
    "Drumnadrochit",
    "Morven",
    "Uist",
    "Storr",
    "Sgurr na Ciche",
    "Cannich",
    "Gairloch",
    "Kyleakin",
    "Dunvegan",
};
// The 31 entries include names with hyphens and spaces, which are stored as they will be read;
// nothing in this table splits or trims them.
static_assert(sizeof apparel_names / sizeof apparel_names[0] == 31);

// The keepers of the hardware store (our own; '_' marks the one female keeper).
// name
constexpr const char *hardware_names[] = {
    "Kettleburr",
    "Wrenmarrow",
    "Spindlecote",
    "Oddingfold",
    "Brassenholt",
    "Copperlea",
    "Tinkersby",
    "Anvilmoor",
    "Rivetshaw",
    "Gimblethorpe",
    "Ferrowdene",
    "Bolsterwick",
    "Nailbrake",
    "Hingehollow",
    "Plumbwhistle",
    "Latchmoor",
    "Ratchetford",
    "Wedgecombe",
    "Sprocketby",
    "Cobbledown",
    "Gantrymere",
    "Quillinghurst",
    "Trowelby",
    "Chiselmoor",
    "Ladderwick",
    "Pulleyford",
    "Mallethorne",
    "Sawbrinkle",
    "Tackleholm",
    "Scrivenholt",
    "Dowelstone",
    "Grommetby",
    "Clampwell",
    "_Tessavine",
};
// The count of 34 takes in the last entry, whose leading '_' is part of the stored string. Code
// that shows a name from this list has to deal with that mark; names_of hands it on unchanged.
static_assert(sizeof hardware_names / sizeof hardware_names[0] == 34);

// The keepers of the lighting store.
// name
constexpr const char *lighting_names[] = {
    "Zarnesti",
    "Slanic",
    "Nehoiasu",
    "Ludus",
    "Sighisoara",
    "Nisipitu",
    "Razboieni",
    "Bicaz",
    "Dorohoi",
    "Vaslui",
    "Fetesti",
    "Tirgu Neamt",
    "Babadag",
    "Zimnicea",
    "Zlatna",
    "Jiu",
    "Eforie",
    "Mamaia",
    "Silistra",
    "Tulovo",
    "Panagyuritshte",
    "Smolyan",
    "Kirklareli",
    "Pernik",
    "Lom",
    "Haskovo",
    "Dobrinishte",
    "Varvara",
    "Oryahovo",
    "Troyan",
    "Lovech",
    "Sliven",
};
// The name that is_town_lighting_keeper compares against is not among these 32, so a keeper named
// from this list does not get the special chat lines. Only the last row of shop_types, the one
// with 0 percent, uses the list.
static_assert(sizeof lighting_names / sizeof lighting_names[0] == 32);

}  // namespace

// Takes the array by reference so that the compiler can deduce n from its type. A plain pointer
// parameter would lose the length, and each row would have to repeat it by hand. For book_names n
// is deduced as 26, for hardware_names as 34. It is constexpr because shop_types is built while
// compiling.
template <int n>
constexpr keeper_name_table names_of(const char *const (&names)[n]) {
    // Passes on the array and its length together. The arrays live at namespace scope, so they
    // last for the whole run and can be referred to from a constant table.
    return {names, n};
}

// name                                class           percent  stock (percent, class or -kind); keepers' names
constexpr shop_type_info shop_types[shop_type_count] = {
    {"general store",                   any_class,       44, {{100, any_class}}, names_of(general_store_names)},
    {"used armor dealership",           armor_class,     14, {{90, armor_class}, {10, weapon_class}}, names_of(used_armor_names)},
    {"second-hand bookstore",           scroll_class,    10, {{90, scroll_class}, {10, spellbook_class}}, names_of(book_names)},
    {"liquor emporium",                 potion_class,    10, {{100, potion_class}}, names_of(liquor_names)},
    {"antique weapons outlet",          weapon_class,     5, {{90, weapon_class}, {10, armor_class}}, names_of(weapons_names)},
    {"delicatessen",                    food_class,       5, {{83, food_class}, {5, -kind_potion_fruit_juice}, {4, -kind_potion_booze}, {5, -kind_potion_water}, {3, -kind_ice_box}}, names_of(delicatessen_names)},
    {"jewelers",                        ring_class,       3, {{85, ring_class}, {10, gem_class}, {5, amulet_class}}, names_of(jewelers_names)},
    {"quality apparel and accessories", wand_class,       3, {{90, wand_class}, {5, -kind_leather_gloves}, {5, -kind_elven_cloak}}, names_of(apparel_names)},
    {"hardware store",                  tool_class,       3, {{100, tool_class}}, names_of(hardware_names)},
    {"rare books",                      spellbook_class,  3, {{90, spellbook_class}, {10, scroll_class}}, names_of(book_names)},
    {"lighting store",                  tool_class,       0, {{32, -kind_wax_candle}, {50, -kind_tallow_candle}, {5, -kind_brass_lantern}, {10, -kind_oil_lamp}, {3, -kind_magic_lamp}}, names_of(lighting_names)},
};
// The header fixes the bound, so a short list would still compile: the last
// row must be filled.
static_assert(shop_type_count == 11 && shop_types[shop_type_count - 1].name != nullptr, "11 shop types");

namespace {

// Adds the percentages in one type's stock, whatever the rows offer: a class or a negative kind
// counts the same. The types' own percent column is a separate sum that this does not look at; it
// also comes to 100, as 44+14+10+10+5+5+3+3+3+3+0.
constexpr int stock_total(const shop_type_info &t) {
    int sum = 0;
    // Goes through the whole stock array, filled or not. The unused rows add nothing, which is why
    // the general store with its single row of 100 still totals 100. The delicatessen uses five:
    // 83+5+4+5+3 = 100.
    for (const shop_stock_row &row : t.stock) sum += row.percent;
    return sum;
}

}  // namespace

// Each type's stock adds up to 100 percent.
static_assert([] {
    // Runs while compiling, so a changed percentage that is not balanced by another row stops the
    // build rather than skewing a shop's goods. Raising the jewelers' rings from 85 to 86, with 10
    // and 5 left as they are, would give 101 and fail.
    for (const shop_type_info &t : shop_types)
        if (stock_total(t) != 100) return false;
    return true;
}(), "every stock adds up to 100");
