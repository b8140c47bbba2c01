# Every outside library comes from Debian's packages (scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(simdjson REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
# tl::expected, the result type of every step that can fail (header only).
find_package(tl-expected 1 REQUIRED)

pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(SYSTEMD REQUIRED libsystemd)
# libsystemd is loaded when first needed, so its users take its headers only.
add_library(PkgConfig::SYSTEMD_HEADERS INTERFACE IMPORTED)
target_include_directories(PkgConfig::SYSTEMD_HEADERS INTERFACE ${SYSTEMD_INCLUDE_DIRS})

# The main application's store.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-svg)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# libspng reads PNGs back in tests and writes the cold start's floor; zlib
# deflates the widget's own pictures.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0 gtk-layer-shell-0 x11 xrandr wayland-client)

find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
