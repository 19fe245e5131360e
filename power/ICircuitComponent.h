#pragma once
// The interface of every circuit element (sources, loads, wires). Every element has exactly two
// ends, so connected elements form either an open chain or a single closed ring, which Circuit
// walks and solves for one ring current.
class CircuitConnector;

class ICircuitComponent {
 public:
  virtual ~ICircuitComponent() = default;

  /// The element's forward end.
  virtual CircuitConnector* ForwardConnector() const = 0;
  /// The element's reverse end.
  virtual CircuitConnector* ReverseConnector() const = 0;
  /// True when the element interrupts the ring.
  virtual bool IsOpen() const = 0;
  /// The element's voltage for a current I entering at its forward end.
  virtual float CalculateVoltage(float I) const = 0;
  /// The solved current I, measured in the same sense, is flowing.
  virtual void RunCurrent(float I) = 0;
  /// No current flows any more.
  virtual void StopCurrent() = 0;
  /// The last current given by RunCurrent, 0 after StopCurrent.
  virtual float Current() const = 0;
};
