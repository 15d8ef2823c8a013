# Lays the program's installation out beside its executable, touching nothing that is there already:
#   cmake -DDATA=<data folder> -DTEMPLATE=<pristine installation> -DINSTALL=<installation> -DMKINSTALL=<tool> -P ...
# A settings file or folder missing as a whole is copied from the pristine installation the build has just laid out
# from the same data with the same tool (laying it out a second time took as long again); mkinstall then creates
# whatever is still missing inside the folders, a table the user deleted for instance.
foreach(var DATA TEMPLATE INSTALL MKINSTALL)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "LayOutInstallation.cmake needs -D${var}=...")
    endif()
endforeach()

file(MAKE_DIRECTORY "${INSTALL}")
file(GLOB entries RELATIVE "${TEMPLATE}" LIST_DIRECTORIES true "${TEMPLATE}/*")
# Copied into a scratch folder first and renamed into place, so that an interrupted copy never leaves a half-copied
# folder behind that the next build would take for the user's.
set(scratch "${INSTALL}/.installation-copy")
foreach(entry IN LISTS entries)
    if(NOT EXISTS "${INSTALL}/${entry}")
        file(REMOVE_RECURSE "${scratch}")
        file(COPY "${TEMPLATE}/${entry}" DESTINATION "${scratch}")
        file(RENAME "${scratch}/${entry}" "${INSTALL}/${entry}")
    endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")

execute_process(COMMAND "${MKINSTALL}" "${DATA}" "${INSTALL}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "mkinstall could not lay out the installation in ${INSTALL}")
endif()
