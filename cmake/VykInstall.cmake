# What `cmake --install` puts beside the program: the desktop library (when this build
# has one) in lib/vyk and the resources in bin/vyk_app/assets. The program itself and its
# default-part templates are installed by their own folders.
install(FILES ${CMAKE_BINARY_DIR}/libvyk_gui.so DESTINATION lib/vyk OPTIONAL)
install(DIRECTORY ${CMAKE_BINARY_DIR}/vyk_app/assets DESTINATION bin/vyk_app OPTIONAL)
