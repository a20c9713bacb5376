// A float rectangle, laid out in memory as the engine's native Rectf (x, y, width, height).
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Rect
    {
        float m_XMin;
        float m_YMin;
        float m_Width;
        float m_Height;

        public Rect(float x, float y, float width, float height)
        {
            m_XMin = x;
            m_YMin = y;
            m_Width = width;
            m_Height = height;
        }

        public Rect(Rect source)
        {
            m_XMin = source.m_XMin;
            m_YMin = source.m_YMin;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        public float x { get { return m_XMin; } set { m_XMin = value; } }
        public float y { get { return m_YMin; } set { m_YMin = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        public Vector2 center
        {
            get { return new Vector2((float)(m_XMin + m_Width / 2.0), (float)(m_YMin + m_Height / 2.0)); }
            set
            {
                m_XMin = (float)(value.x - m_Width / 2.0);
                m_YMin = (float)(value.y - m_Height / 2.0);
            }
        }

        public float xMin
        {
            get { return m_XMin; }
            set
            {
                float max = xMax;
                m_XMin = value;
                m_Width = max - m_XMin;
            }
        }

        public float yMin
        {
            get { return m_YMin; }
            set
            {
                float max = yMax;
                m_YMin = value;
                m_Height = max - m_YMin;
            }
        }

        public float xMax
        {
            get { return m_Width + m_XMin; }
            set { m_Width = value - m_XMin; }
        }

        public float yMax
        {
            get { return m_Height + m_YMin; }
            set { m_Height = value - m_YMin; }
        }

        // Minimum edges inside, maximum edges outside; NaN anywhere gives false.
        public bool Contains(Vector2 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        public bool Contains(Vector3 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
        }

        // Note the order x, width, y, height.
        public override int GetHashCode()
        {
            return Vector4.Hash(m_XMin, m_Width, m_YMin, m_Height);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return FloatBits.ComponentEquals(m_XMin, r.m_XMin) && FloatBits.ComponentEquals(m_YMin, r.m_YMin) &&
                   FloatBits.ComponentEquals(m_Width, r.m_Width) && FloatBits.ComponentEquals(m_Height, r.m_Height);
        }

        public static bool operator !=(Rect a, Rect b)
        {
            return a.m_XMin != b.m_XMin || a.m_YMin != b.m_YMin || a.m_Width != b.m_Width || a.m_Height != b.m_Height;
        }

        public static bool operator ==(Rect a, Rect b)
        {
            return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
        }
    }
}
