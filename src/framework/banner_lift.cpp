#include "framework/banner_lift.h"

#include "framework/safe_area_ui.h"

void BannerLift::Lift(engine::Node* node) {
  if (!node) return;
  engine::Vec3 base = node->LocalPosition();
  base.y -= applied_;  // handed over while lifted: remember where it stands without the banner
  lifted_.push_back({node, base});
}

void BannerLift::Update() {
  const float banner = SafeAreaUI::BannerCanvasUnits();
  if (banner == applied_) return;
  applied_ = banner;
  for (const Lifted& l : lifted_) l.node->SetLocalPosition({l.base.x, l.base.y + banner, l.base.z});
}
