#include "destruction/Voronoi.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>

// Peers must evaluate every operation exactly as written, one rounding per operation.
#if defined(__FAST_MATH__)
#error "the Voronoi diagram must be built without fast-math"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "the Voronoi diagram needs float arithmetic evaluated in float"
#endif

using engine::Vector2;

namespace {

/// Float to int, truncated toward zero, saturating where a plain conversion is undefined:
/// infinities and out-of-range values go to the nearest end, not-a-number to 0. Bucket
/// quotients are infinite or not a number when all sites share one x or one y.
int SaturatingInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v < -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

int Voronoi::SiteSorterYX::Compare(const Site& p1, const Site& p2) {
  const Vector2& s1 = p1.coord;
  const Vector2& s2 = p2.coord;
  if (s1.y < s2.y) return -1;
  if (s1.y > s2.y) return 1;
  if (s1.x < s2.x) return -1;
  if (s1.x > s2.x) return 1;
  return 0;
}

Voronoi::Voronoi(float minDistanceBetweenSites) : minDistanceBetweenSites(minDistanceBetweenSites) {}

Voronoi::Site* Voronoi::NewSite(float x, float y, int sitenbr) {
  Site& s = sitePool_.emplace_back();
  s.coord = Vector2(x, y);
  s.sitenbr = sitenbr;
  return &s;
}

const std::vector<GraphEdge>& Voronoi::generateVoronoi(std::span<const float> xValuesIn,
                                                       std::span<const float> yValuesIn, float minX, float maxX,
                                                       float minY, float maxY) {
  if (yValuesIn.size() < xValuesIn.size()) throw std::invalid_argument("Voronoi: fewer y values than x values");
  allEdges.clear();
  sitePool_.clear();
  edgePool_.clear();
  halfedgePool_.clear();

  sort(xValuesIn, yValuesIn);
  if (nsites == 0) return allEdges;

  if (minX > maxX) std::swap(minX, maxX);
  if (minY > maxY) std::swap(minY, maxY);
  borderMinX = minX;
  borderMinY = minY;
  borderMaxX = maxX;
  borderMaxY = maxY;

  siteidx = 0;
  voronoi_bd();
  return allEdges;
}

void Voronoi::sort(std::span<const float> xValuesIn, std::span<const float> yValuesIn) {
  nvertices = 0;
  nedges = 0;
  sites.clear();

  // Sites without a place cannot be swept (and would leave the sort without an order).
  for (size_t i = 0; i < xValuesIn.size(); ++i) {
    if (!Finite(xValuesIn[i]) || !Finite(yValuesIn[i])) continue;
    Site* s = NewSite(xValuesIn[i], yValuesIn[i], static_cast<int>(i));
    if (sites.empty()) {
      xmin = xmax = s->coord.x;
      ymin = ymax = s->coord.y;
    }
    if (s->coord.x < xmin) {
      xmin = s->coord.x;
    } else if (s->coord.x > xmax) {
      xmax = s->coord.x;
    }
    if (s->coord.y < ymin) {
      ymin = s->coord.y;
    } else if (s->coord.y > ymax) {
      ymax = s->coord.y;
    }
    sites.push_back(s);
  }
  nsites = 0;
  if (sites.empty()) return;

  // A stable sort: sites at the same place keep their input order, on every peer alike.
  std::stable_sort(sites.begin(), sites.end(),
                   [](const Site* a, const Site* b) { return SiteSorterYX::Compare(*a, *b) < 0; });
  // A second site at exactly the place of another has a bisector of 0/0 that would poison the
  // whole sweep with not-a-number vertices; the first of them (lowest input index) keeps the cell.
  sites.erase(std::unique(sites.begin(), sites.end(),
                          [](const Site* a, const Site* b) { return SiteSorterYX::Compare(*a, *b) == 0; }),
              sites.end());

  nsites = static_cast<int>(sites.size());
  sqrt_nsites = static_cast<int>(std::sqrt(static_cast<double>(nsites + 4)));
  deltax = xmax - xmin;
  deltay = ymax - ymin;
}

Voronoi::Site* Voronoi::nextone() {
  if (siteidx < nsites) return sites[siteidx++];
  return nullptr;
}

Voronoi::Edge* Voronoi::bisect(Site* s1, Site* s2) {
  Edge* e = &edgePool_.emplace_back();
  e->reg[0] = s1;
  e->reg[1] = s2;
  float dx = s2->coord.x - s1->coord.x;
  float dy = s2->coord.y - s1->coord.y;
  float adx = dx > 0.0f ? dx : -dx;
  float ady = dy > 0.0f ? dy : -dy;
  // The last sum in double precision, then stored as float.
  float near = s1->coord.x * dx + s1->coord.y * dy;
  float squares = dx * dx + dy * dy;
  e->c = static_cast<float>(static_cast<double>(near) + static_cast<double>(squares) * 0.5);
  if (adx > ady) {
    e->a = 1.0f;
    e->b = dy / dx;
    e->c /= dx;
  } else {
    e->b = 1.0f;
    e->a = dx / dy;
    e->c /= dy;
  }
  e->edgenbr = nedges;
  ++nedges;
  return e;
}

void Voronoi::makevertex(Site* v) {
  v->sitenbr = nvertices;
  ++nvertices;
}

// ---- Priority queue of circle events -------------------------------------------------------

void Voronoi::PQinitialize() {
  PQcount = 0;
  PQmin = 0;
  PQhashsize = 4 * sqrt_nsites;
  PQhash.assign(PQhashsize, nullptr);
  for (int i = 0; i < PQhashsize; ++i) PQhash[i] = &halfedgePool_.emplace_back();
}

int Voronoi::PQbucket(Halfedge* he) {
  int bucket = SaturatingInt((he->ystar - ymin) / deltay * static_cast<float>(PQhashsize));
  if (bucket < 0) bucket = 0;
  if (bucket >= PQhashsize) bucket = PQhashsize - 1;
  if (bucket < PQmin) PQmin = bucket;
  return bucket;
}

void Voronoi::PQinsert(Halfedge* he, Site* v, float offset) {
  he->vertex = v;
  he->ystar = v->coord.y + offset;
  Halfedge* last = PQhash[PQbucket(he)];
  Halfedge* next;
  while ((next = last->PQnext) != nullptr &&
         (he->ystar > next->ystar || (he->ystar == next->ystar && v->coord.x > next->vertex->coord.x))) {
    last = next;
  }
  he->PQnext = last->PQnext;
  last->PQnext = he;
  ++PQcount;
}

void Voronoi::PQdelete(Halfedge* he) {
  if (he->vertex == nullptr) return;
  Halfedge* last = PQhash[PQbucket(he)];
  while (last->PQnext != he) last = last->PQnext;
  last->PQnext = he->PQnext;
  --PQcount;
  he->vertex = nullptr;
}

bool Voronoi::PQempty() const { return PQcount == 0; }

Vector2 Voronoi::PQ_min() {
  while (PQhash[PQmin]->PQnext == nullptr) ++PQmin;
  const Halfedge* first = PQhash[PQmin]->PQnext;
  return Vector2(first->vertex->coord.x, first->ystar);
}

Voronoi::Halfedge* Voronoi::PQextractmin() {
  Halfedge* curr = PQhash[PQmin]->PQnext;
  PQhash[PQmin]->PQnext = curr->PQnext;
  --PQcount;
  return curr;
}

// ---- The beach line: a doubly linked list of half-edges --------------------------------------

Voronoi::Halfedge* Voronoi::HEcreate(Edge* e, int pm) {
  Halfedge* he = &halfedgePool_.emplace_back();
  he->ELedge = e;
  he->ELpm = pm;
  return he;
}

void Voronoi::ELinitialize() {
  ELhashsize = 2 * sqrt_nsites;
  ELhash.assign(ELhashsize, nullptr);
  ELleftend = HEcreate(nullptr, 0);
  ELrightend = HEcreate(nullptr, 0);
  ELleftend->ELleft = nullptr;
  ELleftend->ELright = ELrightend;
  ELrightend->ELleft = ELleftend;
  ELrightend->ELright = nullptr;
  ELhash[0] = ELleftend;
  ELhash[ELhashsize - 1] = ELrightend;
}

Voronoi::Halfedge* Voronoi::ELright(Halfedge* he) { return he->ELright; }
Voronoi::Halfedge* Voronoi::ELleft(Halfedge* he) { return he->ELleft; }

Voronoi::Site* Voronoi::leftreg(Halfedge* he) {
  if (he->ELedge == nullptr) return bottomsite;
  return he->ELpm == LE ? he->ELedge->reg[LE] : he->ELedge->reg[RE];
}

Voronoi::Site* Voronoi::rightreg(Halfedge* he) {
  if (he->ELedge == nullptr) return bottomsite;
  return he->ELpm == LE ? he->ELedge->reg[RE] : he->ELedge->reg[LE];
}

void Voronoi::ELinsert(Halfedge* lb, Halfedge* newHe) {
  newHe->ELleft = lb;
  newHe->ELright = lb->ELright;
  lb->ELright->ELleft = newHe;
  lb->ELright = newHe;
}

void Voronoi::ELdelete(Halfedge* he) {
  he->ELleft->ELright = he->ELright;
  he->ELright->ELleft = he->ELleft;
  he->deleted = true;
}

Voronoi::Halfedge* Voronoi::ELgethash(int b) {
  if (b < 0 || b >= ELhashsize) return nullptr;
  Halfedge* he = ELhash[b];
  if (he == nullptr || !he->deleted) return he;
  ELhash[b] = nullptr;  // a deleted half-edge leaves the index when it is met
  return nullptr;
}

Voronoi::Halfedge* Voronoi::ELleftbnd(Vector2 p) {
  int bucket = SaturatingInt((p.x - xmin) / deltax * static_cast<float>(ELhashsize));
  if (bucket < 0) bucket = 0;
  if (bucket >= ELhashsize) bucket = ELhashsize - 1;
  Halfedge* he = ELgethash(bucket);
  if (he == nullptr) {
    // Slot 0 always holds the left end marker, so the search finds something.
    for (int i = 1; i < ELhashsize; ++i) {
      if ((he = ELgethash(bucket - i)) != nullptr) break;
      if ((he = ELgethash(bucket + i)) != nullptr) break;
    }
  }
  if (he == ELleftend || (he != ELrightend && right_of(he, p))) {
    do {
      he = he->ELright;
    } while (he != ELrightend && right_of(he, p));
    he = he->ELleft;
  } else {
    do {
      he = he->ELleft;
    } while (he != ELleftend && !right_of(he, p));
  }
  if (bucket > 0 && bucket < ELhashsize - 1) ELhash[bucket] = he;
  return he;
}

// ---- Geometry ---------------------------------------------------------------------------------

bool Voronoi::right_of(Halfedge* el, Vector2 p) {
  const Edge* e = el->ELedge;
  const Site* topsite = e->reg[1];
  bool rightOfSite = p.x > topsite->coord.x;
  if (rightOfSite && el->ELpm == LE) return true;
  if (!rightOfSite && el->ELpm == RE) return false;

  bool above;
  if (e->a == 1.0f) {
    float dyp = p.y - topsite->coord.y;
    float dxp = p.x - topsite->coord.x;
    bool fast = false;
    if ((!rightOfSite && e->b < 0.0f) || (rightOfSite && e->b >= 0.0f)) {
      above = dyp >= e->b * dxp;
      fast = above;
    } else {
      above = p.x + p.y * e->b > e->c;
      if (e->b < 0.0f) above = !above;
      if (!above) fast = true;
    }
    if (!fast) {
      // The slow test: the left side in float; on the right the product dxs * dyp in float,
      // widened, times the bracket in double (whose e.b * e.b is a float product).
      float dxs = topsite->coord.x - e->reg[0]->coord.x;
      float lhs = e->b * (dxp * dxp - dyp * dyp);
      double bracket = 1.0 + 2.0 * static_cast<double>(dxp) / static_cast<double>(dxs) +
                       static_cast<double>(e->b * e->b);
      above = static_cast<double>(lhs) < static_cast<double>(dxs * dyp) * bracket;
      if (e->b < 0.0f) above = !above;
    }
  } else {  // e->b == 1
    float yl = e->c - e->a * p.x;
    float t1 = p.y - yl;
    float t2 = p.x - topsite->coord.x;
    float t3 = yl - topsite->coord.y;
    above = t1 * t1 > t2 * t2 + t3 * t3;
  }
  return el->ELpm == LE ? above : !above;
}

Voronoi::Site* Voronoi::intersect(Halfedge* el1, Halfedge* el2) {
  Edge* e1 = el1->ELedge;
  Edge* e2 = el2->ELedge;
  if (e1 == nullptr || e2 == nullptr) return nullptr;
  if (e1->reg[1] == e2->reg[1]) return nullptr;

  float d = e1->a * e2->b - e1->b * e2->a;
  if (-1.0e-10 < static_cast<double>(d) && static_cast<double>(d) < 1.0e-10) return nullptr;
  float xint = (e1->c * e2->b - e2->c * e1->b) / d;
  float yint = (e2->c * e1->a - e1->c * e2->a) / d;

  const Vector2& r1 = e1->reg[1]->coord;
  const Vector2& r2 = e2->reg[1]->coord;
  Halfedge* el;
  Edge* e;
  if (r1.y < r2.y || (r1.y == r2.y && r1.x < r2.x)) {
    el = el1;
    e = e1;
  } else {
    el = el2;
    e = e2;
  }
  bool rightOfSite = xint >= e->reg[1]->coord.x;
  if ((rightOfSite && el->ELpm == LE) || (!rightOfSite && el->ELpm == RE)) return nullptr;
  return NewSite(xint, yint, 0);
}

float Voronoi::dist(const Site* s, const Site* t) {
  float dx = s->coord.x - t->coord.x;
  float dy = s->coord.y - t->coord.y;
  return std::sqrt(dx * dx + dy * dy);
}

void Voronoi::endpoint(Edge* e, int lr, Site* s) {
  e->ep[lr] = s;
  if (e->ep[RE - lr] == nullptr) return;
  clip_line(e);
}

namespace {

/// The end points of an edge after clipping, in the edge's own axes: v runs along the axis the
/// edge is solved for (u = c - k v), u across it.
struct Clipped {
  float u1, v1, u2, v2;
};

/// Clips the line u = c - k v: v from the first end vertex (or the low border) capped at the
/// high border, and from the second end vertex (or the high border) raised to the low border;
/// then ends beyond the u borders move onto them. False when the edge lies beyond one u border.
/// A missing end vertex is null.
bool ClipAlong(float c, float k, const float* end1, const float* end2, float vmin, float vmax, float umin,
               float umax, Clipped& out) {
  float v1 = vmin;
  if (end1 != nullptr && *end1 > vmin) v1 = *end1;
  if (v1 > vmax) v1 = vmax;
  float u1 = c - k * v1;
  float v2 = vmax;
  if (end2 != nullptr && *end2 < vmax) v2 = *end2;
  if (v2 < vmin) v2 = vmin;
  float u2 = c - k * v2;
  if ((u1 > umax && u2 > umax) || (u1 < umin && u2 < umin)) return false;
  if (u1 > umax) {
    u1 = umax;
    v1 = (c - u1) / k;
  }
  if (u1 < umin) {
    u1 = umin;
    v1 = (c - u1) / k;
  }
  if (u2 > umax) {
    u2 = umax;
    v2 = (c - u2) / k;
  }
  if (u2 < umin) {
    u2 = umin;
    v2 = (c - u2) / k;
  }
  out = {u1, v1, u2, v2};
  return true;
}

}  // namespace

void Voronoi::clip_line(Edge* e) {
  // Sites closer than the minimum share no reported side (distance in double precision).
  double sx = static_cast<double>(e->reg[1]->coord.x) - static_cast<double>(e->reg[0]->coord.x);
  double sy = static_cast<double>(e->reg[1]->coord.y) - static_cast<double>(e->reg[0]->coord.y);
  if (std::sqrt(sx * sx + sy * sy) < static_cast<double>(minDistanceBetweenSites)) return;

  const Site* s1;
  const Site* s2;
  if (e->a == 1.0f && e->b >= 0.0f) {
    s1 = e->ep[1];
    s2 = e->ep[0];
  } else {
    s1 = e->ep[0];
    s2 = e->ep[1];
  }

  Clipped ends;
  if (e->a == 1.0f) {
    // x = c - b y: clipped in y first, then in x.
    if (!ClipAlong(e->c, e->b, s1 ? &s1->coord.y : nullptr, s2 ? &s2->coord.y : nullptr, borderMinY, borderMaxY,
                   borderMinX, borderMaxX, ends)) {
      return;
    }
    pushGraphEdge(e->reg[0], e->reg[1], ends.u1, ends.v1, ends.u2, ends.v2);
  } else {
    // y = c - a x: the same with the axes exchanged.
    if (!ClipAlong(e->c, e->a, s1 ? &s1->coord.x : nullptr, s2 ? &s2->coord.x : nullptr, borderMinX, borderMaxX,
                   borderMinY, borderMaxY, ends)) {
      return;
    }
    pushGraphEdge(e->reg[0], e->reg[1], ends.v1, ends.u1, ends.v2, ends.u2);
  }
}

void Voronoi::pushGraphEdge(const Site* leftSite, const Site* rightSite, float x1, float y1, float x2, float y2) {
  GraphEdge g;
  g.x1 = x1;
  g.y1 = y1;
  g.x2 = x2;
  g.y2 = y2;
  g.site1 = leftSite->sitenbr;
  g.site2 = rightSite->sitenbr;
  allEdges.push_back(g);
}

// ---- The sweep --------------------------------------------------------------------------------

void Voronoi::voronoi_bd() {
  // Every circle event removes two half-edges from the beach line and every site event adds
  // two, so the loop ends after at most three events per site whatever the arithmetic gives.
  PQinitialize();
  ELinitialize();
  bottomsite = nextone();
  Site* newsite = nextone();
  Vector2 newintstar;
  for (;;) {
    if (!PQempty()) newintstar = PQ_min();

    if (newsite != nullptr &&
        (PQempty() || newsite->coord.y < newintstar.y ||
         (newsite->coord.y == newintstar.y && newsite->coord.x < newintstar.x))) {
      // A site event: the new site's arc splits the arc above it.
      Halfedge* lbnd = ELleftbnd(newsite->coord);
      Halfedge* rbnd = ELright(lbnd);
      Site* bot = rightreg(lbnd);
      Edge* e = bisect(bot, newsite);
      Halfedge* bisector = HEcreate(e, LE);
      ELinsert(lbnd, bisector);
      if (Site* p = intersect(lbnd, bisector)) {
        PQdelete(lbnd);
        PQinsert(lbnd, p, dist(p, newsite));
      }
      lbnd = bisector;
      bisector = HEcreate(e, RE);
      ELinsert(lbnd, bisector);
      if (Site* p = intersect(bisector, rbnd)) PQinsert(bisector, p, dist(p, newsite));
      newsite = nextone();
    } else if (!PQempty()) {
      // A circle event: an arc vanishes at a vertex where two edges end and a third starts.
      Halfedge* lbnd = PQextractmin();
      Halfedge* llbnd = ELleft(lbnd);
      Halfedge* rbnd = ELright(lbnd);
      Halfedge* rrbnd = ELright(rbnd);
      Site* bot = leftreg(lbnd);
      Site* top = rightreg(rbnd);
      Site* v = lbnd->vertex;
      makevertex(v);
      endpoint(lbnd->ELedge, lbnd->ELpm, v);
      endpoint(rbnd->ELedge, rbnd->ELpm, v);
      ELdelete(lbnd);
      PQdelete(rbnd);
      ELdelete(rbnd);
      int pm = LE;
      if (bot->coord.y > top->coord.y) {
        std::swap(bot, top);
        pm = RE;
      }
      Edge* e = bisect(bot, top);
      Halfedge* bisector = HEcreate(e, pm);
      ELinsert(llbnd, bisector);
      endpoint(e, RE - pm, v);
      if (Site* p = intersect(llbnd, bisector)) {
        PQdelete(llbnd);
        PQinsert(llbnd, p, dist(p, bot));
      }
      if (Site* p = intersect(bisector, rrbnd)) PQinsert(bisector, p, dist(p, bot));
    } else {
      break;
    }
  }

  for (Halfedge* lbnd = ELright(ELleftend); lbnd != ELrightend; lbnd = ELright(lbnd)) clip_line(lbnd->ELedge);
}
