/// Receives a slider's new amount.
public delegate void UISliderChangeHandler(float amount);
