// The state image button: rest, hover, press and disabled images, and a button without a
// collider.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class StateImageButtonTests
    {
        static UIStateImageButton MakeButton(GameObject go)
        {
            go.SetActive(false);
            UIImageWidget image = UIUtility.CreateChild(go).AddComponent<UIImageWidget>();
            image.imageAtlas = TestAtlas.Create(false);
            UIStateImageButton button = go.AddComponent<UIStateImageButton>();
            button.normalImageName = "Frame0";
            button.hoverImageName = "Frame1";
            button.pressedImageName = "Frame2";
            button.disabledImageName = "Panel";
            go.SetActive(true);
            return button;
        }

        [Test]
        public void TheImageFollowsHoverPressAndInteractivity()
        {
            UIStateImageButton button = MakeButton(EventScene.MakeBox("Button", 100, 100, 10, 40, 40));
            Assert.AreEqual("Frame0", button.stateImage.imageName);
            Assert.AreEqual(new Vector3(16f, 16f, 1f), button.stateImage.transform.localScale, "snapped to the entry");
            UICamera.AdjustHover(button.gameObject, true);
            Assert.AreEqual("Frame1", button.stateImage.imageName);
            button.gameObject.SendMessage("OnUIPress", true);
            Assert.AreEqual("Frame2", button.stateImage.imageName);
            button.gameObject.SendMessage("OnUIPress", false);
            Assert.AreEqual("Frame1", button.stateImage.imageName, "released over the button");
            UICamera.AdjustHover(button.gameObject, false);
            button.gameObject.SendMessage("OnUIPress", true);
            button.gameObject.SendMessage("OnUIPress", false);
            Assert.AreEqual("Frame0", button.stateImage.imageName, "released elsewhere");

            button.isInteractive = false;
            Assert.AreEqual("Panel", button.stateImage.imageName);
            button.gameObject.SendMessage("OnUIHover", true);
            Assert.AreEqual("Panel", button.stateImage.imageName, "no hover while disabled");
            UICamera.AdjustHover(button.gameObject, true);
            button.isInteractive = true;
            Assert.AreEqual("Frame1", button.stateImage.imageName);
            UICamera.AdjustHover(button.gameObject, false);

            UIStateImageButton bare = MakeButton(new GameObject("Bare"));
            Assert.IsFalse(bare.isInteractive);
            Assert.AreEqual("Panel", bare.stateImage.imageName);
        }
    }
}
