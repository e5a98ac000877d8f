# The libraries have no dependencies of their own: the targets are all.
include("${CMAKE_CURRENT_LIST_DIR}/PlasticArrayTargets.cmake")
