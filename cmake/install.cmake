# cmake --install <build> --prefix <P> installs the libraries, their headers
# under P/include/plasticarray and a package for
# find_package(PlasticArray CONFIG), which defines PlasticArray::PlasticArray
# and PlasticArray::Startup. The self-test suite's library comes along since
# the start-up links it; its headers, the tests and the program do not.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PlasticArray)

install(TARGETS
          plasticarray_runtime_errors
          plasticarray_runtime
          plasticarray_heap
          plasticarray_genericutils
          plasticarray_arrayutils
          plasticarray_vederiziridiv
          plasticarray_startup
          plasticarray_selftests
        EXPORT PlasticArrayTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT PlasticArrayTargets
        NAMESPACE PlasticArray::
        DESTINATION ${PA_PACKAGE_DIR})

# Before 1.0 a new minor version may break what the last one offered.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PlasticArrayConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES cmake/PlasticArrayConfig.cmake ${PROJECT_BINARY_DIR}/PlasticArrayConfigVersion.cmake
        DESTINATION ${PA_PACKAGE_DIR})
