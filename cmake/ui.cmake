# Files the console reads from its working directory, which is the build folder:
# ./translate/zh.qm (compiled from resources/translate/zh.ts) and the dialog header images in ./images/.
set(NX_TS_FILES ${CMAKE_SOURCE_DIR}/resources/translate/zh.ts)
set_source_files_properties(${NX_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/translate)
qt5_add_translation(NX_QM_FILES ${NX_TS_FILES})
add_custom_target(nx_translations ALL DEPENDS ${NX_QM_FILES})

file(GLOB NX_IMAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/images-files/*.png)
set(NX_IMAGE_COPIES)
foreach(image IN LISTS NX_IMAGE_FILES)
    get_filename_component(name ${image} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/images/${name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${image} ${CMAKE_BINARY_DIR}/images/${name}
        DEPENDS ${image})
    list(APPEND NX_IMAGE_COPIES ${CMAKE_BINARY_DIR}/images/${name})
endforeach()
add_custom_target(nx_image_files ALL DEPENDS ${NX_IMAGE_COPIES})
add_dependencies(talkback-console nx_translations nx_image_files)
