// The sliced path search: an A* search over polygons, baked off-mesh links and dynamic links,
// from a start polygon to a goal polygon, run a bounded number of iterations per call so that
// requests can be spread over frames. When the goal cannot be reached the result ends at the
// polygon that came nearest to it and is marked partial. The state lives in the query object;
// only a query made with a node count above 0 can search.
#pragma once

#include "Runtime/Navigation/Core/NavMeshQuery.h"

/// Starts a search (replacing any unfinished one): in progress, or success at once when both
/// references are the same. The filter must outlive the search.
NavStatus beginPathSearch(dtNavMeshQuery* query, NavPolyRef startRef, NavPolyRef endRef, const float* startPos,
                          const float* endPos, const dtQueryFilter* filter);
/// Runs at most maxIterations node expansions; the search's status. outIterationsDone may be null.
NavStatus continuePathSearch(dtNavMeshQuery* query, int maxIterations, int* outIterationsDone);
/// The references from the start to the goal, or to the node nearest the goal (partial); ends
/// the search. A search still in progress yields the way to its best node so far.
NavStatus endPathSearch(dtNavMeshQuery* query, NavPolyRef* outPath, int* outCount, int maxPath);
/// As endPathSearch, but toward the last polygon of existingPath the search reached; when it
/// reached none the search is kept and the result is a failure.
NavStatus endPathSearchToward(dtNavMeshQuery* query, const NavPolyRef* existingPath, int existingCount,
                              NavPolyRef* outPath, int* outCount, int maxPath);
