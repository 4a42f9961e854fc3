import logoUrl from "../assets/tessary-logo.png";

export interface ProductLogoProps {
  size?: number;
}

/** The product logo: decorative, never dragged, hidden from assistive technology. */
export function ProductLogo({ size = 36 }: ProductLogoProps) {
  return (
    <img
      className="product-logo"
      src={logoUrl}
      width={size}
      height={size}
      style={{ width: size, height: size, objectFit: "contain" }}
      alt=""
      aria-hidden="true"
      draggable={false}
    />
  );
}
