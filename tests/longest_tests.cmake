# Read by ctest after the discovered tests: the longest tests, with a cost
# that makes them start first.
foreach(longest
    "KilledGame.AKillAtAnyChangeOfTheFilesLeavesAGameTheNextStartTakesUp"
    "Game.NoFileTheGameWritesIsReachedThroughALinkOrWaitsOnAFifo"
    "Game.EightGamesEndingAtOnceAreAllLoggedAndListed"
    "soak_fixed_games"
    "Game.StartUpSwitches"
    "SaveTail.EveryStateAKillLeavesStartsWithTheSave"
    "ListedGame.LeavingOutAnyRowThatHoldsStateChangesTheListing"
    "HeroFights.TheHeroKillsAMonsterOfTheFirstLevel"
    "KilledGame.ALinkOrAFifoAtATemporaryNameStopsNoSaveRecoveryOrRestore"
    "Ascension.TheAmuletIsTakenFromTheSanctumAndOfferedOnTheAstralPlane")
  set_tests_properties("${longest}" PROPERTIES COST 1000)
endforeach()
