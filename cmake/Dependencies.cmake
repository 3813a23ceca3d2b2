# The libraries the engine links, each as the imported target PkgConfig::<NAME>. They are found
# through pkg-config: Debian's packages here, or, in an NDK build, the .pc files of the prefix
# where the app built them for its ABI (PKG_CONFIG_PATH / PKG_CONFIG_LIBDIR). On Android, zlib,
# EGL, OpenGL ES 2 and the system log are the platform's own, taken from the NDK's sysroot.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)

# A platform library of the NDK's sysroot as PkgConfig::<name>.
function(pasta_system_library name library)
  find_library(PASTA_${name}_LIBRARY ${library} REQUIRED)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::${name} INTERFACE ${PASTA_${name}_LIBRARY})
endfunction()

if(EMSCRIPTEN)
  # zlib is built for WebAssembly like the others (scripts/setup-web); EGL and OpenGL ES 2 are
  # Emscripten's own, onto the page's WebGL.
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  foreach(name EGL GLESV2)
    add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  endforeach()
elseif(ANDROID)
  pasta_system_library(ZLIB z)
  pasta_system_library(EGL EGL)
  pasta_system_library(GLESV2 GLESv2)
else()
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
endif()

if(PASTA_ANDROID_LOG)
  if(ANDROID)
    pasta_system_library(ANDROID_LOG log)
  else()
    # Debian's android-liblog-dev puts <android/log.h> under /usr/include/android, and the
    # library beside the others of its architecture, in android/.
    find_path(PASTA_ANDROID_LOG_INCLUDE android/log.h PATH_SUFFIXES android REQUIRED)
    find_library(PASTA_ANDROID_LOG_LIBRARY NAMES log liblog.so.0 PATH_SUFFIXES android REQUIRED)
    add_library(PkgConfig::ANDROID_LOG INTERFACE IMPORTED GLOBAL)
    target_include_directories(PkgConfig::ANDROID_LOG INTERFACE ${PASTA_ANDROID_LOG_INCLUDE})
    target_link_libraries(PkgConfig::ANDROID_LOG INTERFACE ${PASTA_ANDROID_LOG_LIBRARY})
  endif()
endif()
