# Read by ctest after the discovered tests: the longest tests, with a cost
# that makes them start first.
foreach(longest
    "Ascension.TheAmuletIsTakenFromTheSanctumAndOfferedOnTheAstralPlane"
    "Ascension.TheInvocationOpensTheStairsToTheSanctum"
    "Ascension.FromTheHerosCreationToTheInvocationSquare"
    "HeroFights.TheHeroKillsAMonsterOfTheFirstLevel"
    "SaveTail.EveryStateAKillLeavesStartsWithTheSave"
    "Ascension.TheAmuletOfferedAtACrossAlignedAltarEndsTheGameAsAnEscape"
    "PlayedGame.ARestoreReversesTheTrapsOfEveryOtherLevelAndKeepsItsOtherBytes"
    "KilledGame.AKillAtAnyChangeOfTheFilesLeavesAGameTheNextStartTakesUp"
    "ListedGame.LeavingOutAnyRowThatHoldsStateChangesTheListing")
  set_tests_properties("${longest}" PROPERTIES COST 1000)
endforeach()
