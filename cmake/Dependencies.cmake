# Every dependency is a Debian package; a missing one fails here, naming it.
function(quavorel_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: apt-get install ${package}")
  endif()
  message(STATUS "found ${what}")
endfunction()

find_package(Qt6 6.4 QUIET COMPONENTS Core Gui Widgets Xml Multimedia Svg SvgWidgets DBus)
quavorel_require(Qt6_FOUND "Qt 6 (Widgets, Xml, Multimedia, Svg, DBus)" "qt6-base-dev qt6-multimedia-dev qt6-svg-dev")

find_package(PkgConfig QUIET)
quavorel_require(PKG_CONFIG_FOUND "pkg-config" "pkg-config")
pkg_check_modules(FLUIDSYNTH QUIET IMPORTED_TARGET fluidsynth>=2.2)
quavorel_require(FLUIDSYNTH_FOUND "FluidSynth ${FLUIDSYNTH_VERSION}" "libfluidsynth-dev")

set(QUAVOREL_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
  "Free font with sharps, flats, accents and Cyrillic, compiled into the application")
if(EXISTS ${QUAVOREL_FONT_FILE})
  set(font_found TRUE)
endif()
quavorel_require(font_found "font ${QUAVOREL_FONT_FILE}" "fonts-dejavu-core")

if(QUAVOREL_TESTS)
  find_package(Qt6 6.4 QUIET COMPONENTS Test)
  quavorel_require(Qt6Test_FOUND "Qt 6 Test" "qt6-base-dev")
  find_package(GTest QUIET)
  quavorel_require(GTest_FOUND "GoogleTest" "libgtest-dev")
  find_package(benchmark QUIET)
  quavorel_require(benchmark_FOUND "Google Benchmark" "libbenchmark-dev")
  pkg_check_modules(FFTW3 QUIET IMPORTED_TARGET fftw3)
  quavorel_require(FFTW3_FOUND "FFTW 3 (test oracle)" "libfftw3-dev")
endif()
