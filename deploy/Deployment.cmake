# Reads what the build itself needs from the deployment settings: the host activity's class path,
# from which the JNI names of the native methods are made. Sets, for every directory that
# includes it:
#   PASTA_DEPLOYMENT_FILE   the deployment file (cache: DEPLOYMENT_FILE)
#   PASTA_HOST_CLASS        slash-separated class path (cache HOST_ACTIVITY_CLASS overrides the file)
#   PASTA_HOST_CLASS_JNI    the same mangled for JNI names ("com_pastakitchen_game_AppActivity")
#   PASTA_HOST_CLASS_DOTTED, PASTA_HOST_PACKAGE, PASTA_HOST_CLASS_NAME
#                           the same as Java writes it: "com.pastakitchen.game.AppActivity",
#                           "com.pastakitchen.game", "AppActivity"
# Included by every directory that needs these values (variables do not cross directories).

set(DEPLOYMENT_FILE "${PROJECT_SOURCE_DIR}/deploy/deployment.ini" CACHE FILEPATH
    "Deployment settings of this build (host class path, web pages, ad unit ids)")
set(HOST_ACTIVITY_CLASS "" CACHE STRING
    "JNI class path of the host activity, slash-separated; empty takes host_activity_class from DEPLOYMENT_FILE")

set(PASTA_DEPLOYMENT_FILE "${DEPLOYMENT_FILE}")
if(NOT EXISTS "${PASTA_DEPLOYMENT_FILE}")
  message(FATAL_ERROR "${PASTA_DEPLOYMENT_FILE}: deployment settings not found")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PASTA_DEPLOYMENT_FILE}")

if(HOST_ACTIVITY_CLASS)
  set(PASTA_HOST_CLASS "${HOST_ACTIVITY_CLASS}")
else()
  file(STRINGS "${PASTA_DEPLOYMENT_FILE}" _pasta_class_lines REGEX "^[ \t]*host_activity_class[ \t]*=")
  list(LENGTH _pasta_class_lines _pasta_n)
  if(NOT _pasta_n EQUAL 1)
    message(FATAL_ERROR "${PASTA_DEPLOYMENT_FILE}: expected exactly one 'host_activity_class = ...' line")
  endif()
  string(REGEX REPLACE "^[ \t]*host_activity_class[ \t]*=[ \t]*" "" PASTA_HOST_CLASS "${_pasta_class_lines}")
  string(STRIP "${PASTA_HOST_CLASS}" PASTA_HOST_CLASS)
endif()

# mangle_jni_class(<out> <slash/class/Path>): JNI's short-name mangling of a class path.
function(mangle_jni_class out path)
  if(NOT path MATCHES "^[A-Za-z_$][A-Za-z0-9_$]*(/[A-Za-z_$][A-Za-z0-9_$]*)+$")
    message(FATAL_ERROR "host activity class '${path}' is not a slash-separated Java class path such as "
                        "com/example/game/AppActivity")
  endif()
  string(REPLACE "_" "_1" mangled "${path}")
  string(REPLACE "$" "_00024" mangled "${mangled}")
  string(REPLACE "/" "_" mangled "${mangled}")
  set(${out} "${mangled}" PARENT_SCOPE)
endfunction()

mangle_jni_class(PASTA_HOST_CLASS_JNI "${PASTA_HOST_CLASS}")

string(REPLACE "/" "." PASTA_HOST_CLASS_DOTTED "${PASTA_HOST_CLASS}")
string(REGEX REPLACE "\\.[^.]+$" "" PASTA_HOST_PACKAGE "${PASTA_HOST_CLASS_DOTTED}")
string(REGEX REPLACE "^.*/" "" PASTA_HOST_CLASS_NAME "${PASTA_HOST_CLASS}")
