# Run by CPack once the files are staged, before the .deb is made of them:
# compresses the manual pages and adds the copyright file and the changelog
# that a Debian package carries in /usr/share/doc/quorvedit.

file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/*.6")
foreach(page ${pages})
  # -n: no name or time stamp inside, so that the same page gives the same bytes.
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${page}")
  endif()
endforeach()

file(GLOB_RECURSE licenses "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/quorvedit/LICENSE")
list(LENGTH licenses found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "the staged files hold ${found} copies of the license, not one")
endif()
get_filename_component(doc "${licenses}" DIRECTORY)

# The copyright file in Debian's machine-readable form, with the license's
# text, each line indented and empty lines as " .".
file(READ "${CPACK_QUORVEDIT_SOURCE_DIR}/LICENSE" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" found "${license}")
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${license}" license)
string(REPLACE "\n" "\n " license " ${license}")
# An empty line of the text, indented, becomes " ." (twice for two in a row).
string(REPLACE "\n \n" "\n .\n" license "${license}")
string(REPLACE "\n \n" "\n .\n" license "${license}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
string(APPEND copyright "Upstream-Name: quorvedit\n\nFiles: *\nCopyright: ${holder}\nLicense: Expat\n")
string(APPEND copyright "${license}\n")
file(WRITE "${doc}/copyright" "${copyright}")

# The changelog of a native package: this version, released on its date.
execute_process(COMMAND date -u -R -d "${CPACK_QUORVEDIT_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE released OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "date cannot read ${CPACK_QUORVEDIT_RELEASE_DATE}")
endif()
file(WRITE "${doc}/changelog"
     "quorvedit (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_QUORVEDIT_CONTACT}  ${released}\n")
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${doc}/changelog")
endif()
