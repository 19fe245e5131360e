#pragma once
// The Voronoi diagram of scattered sites in a rectangle, by Fortune's sweep line in its classic
// hashed form: site events from the sites sorted by y, circle events from a bucketed priority
// queue, the beach line as a doubly linked edge list with a bucket index by x. Each finished
// edge is clipped to the border rectangle and reported with the two sites it separates; callers
// (shattering, the impact layer) build each cell from the edges that name its site.
//
// Host and clients rebuild shards from the same sites and must get the same edges in the same
// order, bit for bit: the arithmetic below is single precision except where a comment says
// double, it is evaluated in exactly that order, and it is built without contraction of
// multiply-adds and without fast-math. A golden-output test pins the bits.
#include <deque>
#include <span>
#include <vector>

#include "engine/math/Vector2.h"

/// One clipped edge of the diagram: its end points and the input indices of the two sites it
/// separates (site1 the lower one). An edge may have both ends at the same place.
struct GraphEdge {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  int site1 = 0, site2 = 0;
};

/// One computation per object: make a new one for each diagram.
class Voronoi {
 public:
  /// Edges between sites closer than `minDistanceBetweenSites` are left out of the output.
  explicit Voronoi(float minDistanceBetweenSites);

  /// The diagram of the sites (xValuesIn[i], yValuesIn[i]), clipped to the border rectangle
  /// (each axis's two numbers in either order). The list belongs to this object.
  ///
  /// Order: edges as their second end becomes known during the sweep, then the edges still open
  /// at its end from left to right (an edge with both halves open is listed twice).
  /// Sites with a coordinate that is not a finite number, and sites at exactly the place of an
  /// earlier one (in sweep order), take no part: they have no cell. No sites give no edges.
  /// Throws std::invalid_argument when there are fewer y values than x values.
  const std::vector<GraphEdge>& generateVoronoi(std::span<const float> xValuesIn, std::span<const float> yValuesIn,
                                                float minX, float maxX, float minY, float maxY);

 private:
  struct Site {
    engine::Vector2 coord;
    int sitenbr = 0;  ///< input index of a site; running number of a vertex
  };
  /// The bisector a x + b y = c, normalised so that a = 1 or b = 1.
  struct Edge {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Site* ep[2] = {nullptr, nullptr};   ///< end vertices, null until known
    Site* reg[2] = {nullptr, nullptr};  ///< the two sites, reg[0] the lower
    int edgenbr = 0;
  };
  struct Halfedge {
    Halfedge* ELleft = nullptr;
    Halfedge* ELright = nullptr;
    Edge* ELedge = nullptr;  ///< null for the two end markers
    bool deleted = false;
    int ELpm = 0;              ///< LE or RE
    Site* vertex = nullptr;    ///< the queued circle event's vertex, null when not queued
    float ystar = 0.0f;        ///< the event's sweep height
    Halfedge* PQnext = nullptr;
  };
  /// The order of the sweep: by y, then by x.
  struct SiteSorterYX {
    static int Compare(const Site& p1, const Site& p2);
  };

  static constexpr int LE = 0;
  static constexpr int RE = 1;

  void sort(std::span<const float> xValuesIn, std::span<const float> yValuesIn);
  Site* nextone();
  Edge* bisect(Site* s1, Site* s2);
  void makevertex(Site* v);

  void PQinitialize();
  int PQbucket(Halfedge* he);
  void PQinsert(Halfedge* he, Site* v, float offset);
  void PQdelete(Halfedge* he);
  bool PQempty() const;
  engine::Vector2 PQ_min();
  Halfedge* PQextractmin();

  Halfedge* HEcreate(Edge* e, int pm);
  void ELinitialize();
  static Halfedge* ELright(Halfedge* he);
  static Halfedge* ELleft(Halfedge* he);
  Site* leftreg(Halfedge* he);
  Site* rightreg(Halfedge* he);
  static void ELinsert(Halfedge* lb, Halfedge* newHe);
  static void ELdelete(Halfedge* he);
  Halfedge* ELgethash(int b);
  Halfedge* ELleftbnd(engine::Vector2 p);

  bool right_of(Halfedge* el, engine::Vector2 p);
  Site* intersect(Halfedge* el1, Halfedge* el2);
  static float dist(const Site* s, const Site* t);
  void endpoint(Edge* e, int lr, Site* s);
  void clip_line(Edge* e);
  void pushGraphEdge(const Site* leftSite, const Site* rightSite, float x1, float y1, float x2, float y2);
  void voronoi_bd();

  Site* NewSite(float x, float y, int sitenbr);

  float borderMinX = 0.0f, borderMaxX = 0.0f, borderMinY = 0.0f, borderMaxY = 0.0f;
  int siteidx = 0;
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  float deltax = 0.0f, deltay = 0.0f;
  int nvertices = 0, nedges = 0, nsites = 0;
  std::vector<Site*> sites;
  Site* bottomsite = nullptr;
  int sqrt_nsites = 0;
  float minDistanceBetweenSites = 0.0f;
  int PQcount = 0, PQmin = 0, PQhashsize = 0;
  std::vector<Halfedge*> PQhash;
  int ELhashsize = 0;
  std::vector<Halfedge*> ELhash;
  Halfedge* ELleftend = nullptr;
  Halfedge* ELrightend = nullptr;
  std::vector<GraphEdge> allEdges;

  // Owners of everything the sweep links together (addresses stay put as they grow).
  std::deque<Site> sitePool_;
  std::deque<Edge> edgePool_;
  std::deque<Halfedge> halfedgePool_;
};
